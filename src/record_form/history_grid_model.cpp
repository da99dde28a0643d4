/*
 * Sets up a ready-to-use result table model whose cell colours come from hooks that depend on the
 * row alone.
 */
#include "history_grid_model.h"

#include <QBrush>
#include <QColor>

HistoryGridModel *NewHistoryGridModel(QObject *parent)
{
    // With a null parent, the caller must delete the model.
    auto *model = new HistoryGridModel(parent);
    model->SetHeaderRow(true);
    // The lambdas capture nothing, so they can safely outlive this call.
    model->SetHooks({
        .background =
            [](int row, int) {
                return QBrush(row == HistoryGridModel::HeaderRow ? QColor(Qt::gray)
                                                                 : QColor(Qt::white));
            },
        .foreground = [](int, int) { return QBrush(QColor(Qt::black)); },
    });
    return model;
}
