#pragma once

#include <QMargins>

#include <initializer_list>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QString;
class QVBoxLayout;
class QWidget;

// Small builders for layouts in code: rows of controls with their captions, built the same way
// on every screen. A screen passes its own spacing and margins; its fonts and colours stay in
// its own style sheet.
namespace widgets {

/// A horizontal stack, `spacing` pixels between its controls, within `margins` (left, top,
/// right, bottom). It is `owner`'s layout; without an owner it goes into another layout.
QHBoxLayout *Row(QWidget *owner, int spacing, QMargins margins = {});

/// A horizontal stack with no owner, for another layout to take in.
QHBoxLayout *Row(int spacing, QMargins margins = {});

/// A widget in `parent` whose layout is a row as Row makes it: for a group of controls that
/// code shows and hides together. RowOf gives the row back.
QWidget *RowWidget(QWidget *parent, int spacing, QMargins margins = {});

/// The row of a widget that RowWidget made.
QHBoxLayout *RowOf(QWidget *rowWidget);

/// A vertical stack that fills `owner`, without margins or gaps.
QVBoxLayout *Column(QWidget *owner);

/// Adds `widgets` to `row` in order, each centred on the row's middle line at its own size.
void Add(QBoxLayout *row, std::initializer_list<QWidget *> widgets);

/// Closes a row: the space left over stays after its last control.
void End(QBoxLayout *row);

/// A caption before its input, left-aligned and centred on the row's line, `indent` pixels in
/// from its left edge. With a `minimumWidth` the caption is at least that wide beside its
/// indent, so the inputs of stacked rows line up; a longer text widens it rather than being
/// cut.
QLabel *Caption(const QString &text, QWidget *parent = nullptr, int indent = 0,
                int minimumWidth = 0);

} // namespace widgets
