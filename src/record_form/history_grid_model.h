#pragma once

#include "widgets/result_table_model.h"

class QObject;

/// The model of the record form's history grids: a result table model that shows the column
/// names in a grey first row, then one white row per result row, every cell in black.
using HistoryGridModel = widgets::ResultTableModel;

/// A model for a history grid, owned by `parent`.
HistoryGridModel *NewHistoryGridModel(QObject *parent);
