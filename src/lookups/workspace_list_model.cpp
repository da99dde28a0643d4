/*
 * Turns a result table into a coloured list model with one header row on top, so result row n is
 * model row n + 1. SetTable works out a starting colour and a set of rule bits for each record,
 * and BlinkPass later applies those bits to the stored colours without reading the texts again.
 * Hover and selection are kept as row numbers and laid over the stored colours when data is asked
 * for. Changes to either are announced through dataChanged, and a new table through a model reset.
 */
#include "workspace_list_model.h"

#include "lookups_texts.h"

#include "session/color_option.h"

#include <cmath>

namespace T = LookupsTexts;

namespace {

const QColor White { Qt::white };
const QColor Violet { 238, 130, 238 };
const QColor Coral { 255, 127, 80 };
const QColor LightSalmon { 255, 160, 122 };
const QColor Purple { 128, 0, 128 };

// Black at 30 % over `colour`.
QColor Darkened(const QColor &colour)
{
    // The conversion cuts the fraction off: 255 becomes 178.5 and then 178. Alpha is passed on
    // unchanged below.
    const auto dark = [](int channel) {
        return int(channel * 0.7);
    };
    return QColor(dark(colour.red()), dark(colour.green()), dark(colour.blue()), colour.alpha());
}

// Black text, or white on a colour too dark for black (purple, a darkened coral): whichever
// stands out more by WCAG's contrast ratio.
QColor TextOn(const QColor &background)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // For purple (128, 0, 128) the luminance is about 0.062, which gives white a ratio of about
    // 9.4 and black about 2.2, so white is chosen. A tie goes to black.
    const double luminance = 0.2126 * linear(background.redF())
        + 0.7152 * linear(background.greenF()) + 0.0722 * linear(background.blueF());
    const double onWhite = 1.05 / (luminance + 0.05);
    const double onBlack = (luminance + 0.05) / 0.05;
    return onWhite > onBlack ? White : QColor(Qt::black);
}

int ColumnOf(const brenlow::ResultTable &table, const QString &name)
{
    return table.ColumnIndex(name);
}

} // namespace

const QColor WorkspaceListModel::HeaderColour { 70, 70, 70 };
const QColor WorkspaceListModel::SelectedColour { Qt::blue };

WorkspaceListModel::WorkspaceListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Derives the bold header font from the default one; with no rows yet, no change is announced.
    SetFont(font);
}

const QList<int> &WorkspaceListModel::ShownColumns()
{
    // These are column numbers of the result, and their positions are the model's columns: model
    // column 4 shows result column 7. Columns 0, 5 and 6 are left out.
    static const QList<int> shown { 1, 2, 3, 4, 7, 8, 9, 10, 11, 12 };
    return shown;
}

// Reads only the table, so the bits stay valid until the next SetTable. A missing column reads as
// an empty text, which makes its condition fail instead of stopping the row. An empty duration
// likewise only rules out RuleA.
quint8 WorkspaceListModel::RulesOf(const brenlow::ResultTable &table, int row)
{
    const auto text = [&](const QString &column) {
        const int index = ColumnOf(table, column);
        return index < 0 ? QString() : table.Text(row, index);
    };
    quint8 found = 0;
    const QString duration = text(T::WorkspaceDurationColumn);
    if (!duration.isEmpty()) {
        const qsizetype separator = duration.indexOf(T::WorkspaceDurationSeparator);
        bool isNumber = false;
        const int hours = separator < 0 ? 0 : duration.left(separator).toInt(&isNumber);
        // Reached when the separator is missing or the part before it is no whole number. SkipRow
        // is returned alone, so the state and mark conditions are not even looked at.
        if (!isNumber) {
            return SkipRow;
        }
        // Whole hours decide: 1 hour and any minutes sets RuleA, 2 hours does not. The zero
        // duration is excluded by its exact text.
        if (hours < 2 && duration != T::WorkspaceZeroDuration) {
            found |= RuleA;
        }
    }
    const bool late = text(T::WorkspaceStateColumn).startsWith(T::WorkspaceLateStatePrefix);
    const bool ready = text(T::RecordListStatusColumn) == T::WorkspaceReadyStatus;
    if (late && ready) {
        found |= RuleB;
    }
    // Depends on RuleA being settled above. A late row that is not ready gets RuleC only when
    // RuleA has not claimed it.
    if (late && !ready && !(found & RuleA)) {
        found |= RuleC;
    }
    if (text(T::WorkspaceMarkColumn) == T::WorkspaceMarkText) {
        found |= RuleD;
    }
    return found;
}

QColor WorkspaceListModel::Blink(quint8 found, const QColor &current)
{
    if (found & SkipRow) {
        return current;
    }
    // The rules go in order, each on what the one before left.
    QColor colour = current;
    // Only white and the rule's own colour take part; on another colour the rule does nothing.
    // With RuleA and RuleB together, white turns violet, and RuleB leaves that alone. The next
    // pass goes violet to white to light salmon within one call, and the third returns to white,
    // so the row cycles through three colours.
    const auto toggle = [&colour](const QColor &ruleColour, const QColor &alsoWhite) {
        if (colour == ruleColour || (alsoWhite.isValid() && colour == alsoWhite)) {
            colour = White;
        } else if (colour == White) {
            colour = ruleColour;
        }
    };
    if (found & RuleA) {
        // Coral counts as lit here too, so a coral row under RuleA first goes back to white and
        // turns violet on the following pass.
        toggle(Violet, Coral);
    }
    if (found & RuleB) {
        toggle(LightSalmon, QColor());
    }
    if (found & RuleC) {
        toggle(Coral, QColor());
    }
    if (found & RuleD) {
        toggle(Purple, QColor());
    }
    return colour;
}

void WorkspaceListModel::SetTable(brenlow::ResultTable replacement)
{
    beginResetModel();
    // The replacement happens between the begin and end of the reset because rowCount depends on
    // it. The colours and rules are resized along with it, as other methods index them by result
    // row without a check.
    table = std::move(replacement);
    const int count = table.RowCount();
    colours.resize(count);
    rules.resize(count);
    const int markColumn = ColumnOf(table, T::WorkspaceMarkColumn);
    const int colourColumn = ColumnOf(table, T::WorkspaceColourColumn);
    // The records share a few colours; each text is parsed once.
    QHash<QString, QRgb> parsed;
    for (int row = 0; row < count; ++row) {
        QColor colour = White;
        // The mark wins over the colour column, whose text is then not read.
        if (markColumn >= 0 && table.Text(row, markColumn) == T::WorkspaceMarkText) {
            colour = Purple;
        } else if (colourColumn >= 0) {
            const QString text = table.Text(row, colourColumn);
            auto found = parsed.constFind(text);
            if (found == parsed.constEnd()) {
                // A colour the parser does not know leaves the row white.
                const QColor named = ParseColorText(text);
                found = parsed.insert(text, (named.isValid() ? named : White).rgba());
            }
            colour = QColor::fromRgba(*found);
        }
        colours[row] = colour.rgba();
        rules[row] = RulesOf(table, row);
    }
    // The old row numbers would point at unrelated records in the new table.
    hoveredRow = -1;
    selectedRow = -1;
    endResetModel();
}

void WorkspaceListModel::SetFont(const QFont &replacement)
{
    font = replacement;
    headerFont = replacement;
    headerFont.setBold(true);
    if (rowCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), { Qt::FontRole });
    }
}

QColor WorkspaceListModel::RowColour(int modelRow) const
{
    // The header and rows out of range must be turned away here, since they have no entry in
    // colours.
    if (!IsDataRow(modelRow)) {
        return HeaderColour;
    }
    return QColor::fromRgba(colours[TableRow(modelRow)]);
}

void WorkspaceListModel::SetHoveredRow(int modelRow)
{
    // The header row and anything out of range become -1, so the field holds a data row or none.
    const int next = IsDataRow(modelRow) ? modelRow : -1;
    if (next == hoveredRow) {
        return;
    }
    const int before = hoveredRow;
    hoveredRow = next;
    // The field already has its new value, so the row just left is redrawn without the hover. A -1
    // on either side is dropped by RefreshRow.
    RefreshRow(before, { Qt::BackgroundRole, Qt::ForegroundRole });
    RefreshRow(hoveredRow, { Qt::BackgroundRole, Qt::ForegroundRole });
}

void WorkspaceListModel::SetSelectedRow(int modelRow)
{
    const int next = IsDataRow(modelRow) ? modelRow : -1;
    if (next == selectedRow) {
        return;
    }
    const int before = selectedRow;
    selectedRow = next;
    RefreshRow(before, { Qt::BackgroundRole, Qt::ForegroundRole });
    RefreshRow(selectedRow, { Qt::BackgroundRole, Qt::ForegroundRole });
}

int WorkspaceListModel::BlinkPass()
{
    int changed = 0;
    int first = -1;
    int last = -1;
    const int count = int(colours.size());
    for (int row = 0; row < count; ++row) {
        const quint8 found = rules[row];
        // Rows without rules and skipped rows keep the colour SetTable gave them.
        if (found == 0 || (found & SkipRow)) {
            continue;
        }
        // A combination of rules can leave the colour as it was, so the count relies on comparing
        // the values, not on the rules being set.
        const QRgb next = Blink(found, QColor::fromRgba(colours[row])).rgba();
        if (next != colours[row]) {
            colours[row] = next;
            ++changed;
            first = first < 0 ? row : first;
            last = row;
        }
    }
    if (changed > 0) {
        // One notice for the rows between the first and the last change: the view repaints only
        // what it shows of them.
        Q_EMIT dataChanged(index(first + 1, 0), index(last + 1, columnCount() - 1),
                           { Qt::BackgroundRole, Qt::ForegroundRole });
    }
    return changed;
}

int WorkspaceListModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children, so a valid parent has no rows.
    if (parent.isValid() || table.RowCount() == 0) {
        return 0;
    }
    return table.RowCount() + 1;
}

int WorkspaceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ShownColumns().size());
}

QVariant WorkspaceListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const int column = ShownColumns().at(index.column());
    const int modelRow = index.row();
    const bool header = modelRow == 0;
    switch (role) {
    case Qt::DisplayRole:
        // A result with fewer columns than the list shows gives empty cells instead of an access
        // past its end.
        if (column >= table.ColumnCount()) {
            return QString();
        }
        return header ? table.ColumnNames().at(column) : table.Text(TableRow(modelRow), column);
    case Qt::BackgroundRole:
        return ShownBackground(modelRow);
    case Qt::ForegroundRole:
        if (header || modelRow == selectedRow) {
            return White;
        }
        // Judged on the background as shown, so hovering a row can switch its text from black to
        // white.
        return TextOn(ShownBackground(modelRow));
    case Qt::FontRole:
        return header ? headerFont : font;
    default:
        return {};
    }
}

Qt::ItemFlags WorkspaceListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QColor WorkspaceListModel::ShownBackground(int modelRow) const
{
    if (modelRow == 0) {
        return HeaderColour;
    }
    // Selection is tested before hover, so a selected row under the pointer is not darkened.
    if (modelRow == selectedRow) {
        return SelectedColour;
    }
    if (modelRow == hoveredRow) {
        return Darkened(RowColour(modelRow));
    }
    return RowColour(modelRow);
}

void WorkspaceListModel::RefreshRow(int modelRow, const QList<int> &roles)
{
    if (modelRow >= 0 && modelRow < rowCount()) {
        Q_EMIT dataChanged(index(modelRow, 0), index(modelRow, columnCount() - 1), roles);
    }
}
