#pragma once

class QLineEdit;
class QTableView;
class QWidget;

// Sizes that follow what a control shows, so that a text or a column is not cut where the
// screen has the room for it.
namespace widgets {

/// The width that `entry` at its current size gives its text: the style's contents rectangle
/// less the text margins and the two pixels that QLineEdit keeps on each side of the text.
int TextRoom(const QLineEdit *entry);

/// Keeps `entry` at least as wide as its code made it and widens it, up to `maximumWidth`
/// pixels, whenever its text needs more room to show whole; a shorter text gives the room back.
void WidenToText(QLineEdit *entry, int maximumWidth);

/// Widens each shown column of `list` that is narrower than its content (the rows the header
/// measures and the column's caption); a wider column keeps its width.
void WidenColumnsToContents(QTableView *list);

/// The width at which `list` shows all its columns without scrolling sideways: its columns, its
/// frame and, when its rows need it, its vertical scroll bar.
int WidthForColumns(const QTableView *list);

/// Keeps `box` (`list` itself, or a frame around it that sets its width) at least as wide as
/// `list`'s columns need, up to `maximumWidth`, whenever the columns change their widths: the
/// box's minimum width only grows, from the one it has when this is called.
void KeepWideForColumns(QTableView *list, QWidget *box, int maximumWidth);

} // namespace widgets
