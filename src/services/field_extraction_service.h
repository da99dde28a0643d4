#pragma once

#include "platform/error.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <optional>

namespace brenlow {
class ResultTable;
}

/// The field extraction could not start: the definitions could not be read or hold a pattern
/// that does not compile, or the clipboard holds no text. Nothing was written.
class FieldExtractionError : public platform::Error
{
public:
    using Error::Error;
};

/// Fills the named controls of a screen from a text that the user copied to the clipboard, by
/// the back office's field definitions: one row per field with a label pattern, an optional
/// value pattern and the name of the control that receives the value.
///
/// The text is upper-cased and cleaned; words with unreadable characters (U+FFFD) are completed
/// through the web API one after another; accents are removed. Each row's first pattern (label
/// pattern + ServicesTexts::FirstStageSuffix) is matched once against the text and its group 1
/// taken; a value pattern, when the row has one, is then matched once against that value
/// (ServicesTexts::SecondStagePrefix + value pattern) and its group 1 taken instead. For each
/// control the first row, in the table's order, that yields a value wins. An Entry receives the
/// value as its text; a Picker selects the first of its items, in item order, whose text the
/// value contains (compared without regard to case, since the value is upper-cased), or nothing
/// when none is. A name that finds no control, or a control of another kind, is passed over.
///
/// Callers create the service, set Host (the record form also FormCode) and start one of the two
/// extractions without awaiting it; `this` is not used after the extraction's first wait, so the
/// service may go meanwhile. Everything that would end the extraction does so before any write
/// and is shown as the standard failure alert near Host. The text is cleaned and matched off the
/// user-interface thread, so a very large clipboard text does not stop the window.
class FieldExtractionService
{
public:
    /// One field definition, compiled.
    struct Rule
    {
        QString Target;
        QRegularExpression First;
        std::optional<QRegularExpression> Second;
    };

    /// A value and the name of the control that receives it.
    struct Pair
    {
        QString Value;
        QString Target;
        bool operator==(const Pair &) const = default;
    };

    /// The screen whose controls are found by object name (a page, a view, any widget).
    QPointer<QWidget> Host;
    /// The form code of the record form that started the extraction; not read by it.
    QString FormCode;

    /// Reads the definitions and the clipboard, extracts and writes into Host's controls.
    QCoro::Task<> ExtractAsync();
    /// The same reading and extraction without the accent and marker steps, writing nothing.
    QCoro::Task<> ExtractAlternateAsync();

    /// The definitions compiled, in table order. Throws FieldExtractionError naming the target
    /// and the pattern of the first row whose pattern does not compile.
    static QList<Rule> CompileRules(const brenlow::ResultTable &definitions);
    /// Upper-cased, ServicesTexts::ReplaceFromChar removed, ServicesTexts::JoinChar made a
    /// ServicesTexts::JoinText.
    static QString CleanText(const QString &text);
    /// Completes each distinct blank-separated word with U+FFFD, in order of first appearance,
    /// through the web API (one query per distinct word) and replaces every occurrence of the
    /// word by the answer; a failed query leaves the word. With a `host`, a progress dialog over
    /// its window shows once the work lasts ExtractionRepairProgressDelayMs, and its Cancel
    /// leaves the words not yet asked as they are.
    static QCoro::Task<QString> RepairWordsAsync(QString text, QPointer<QWidget> host = {});
    /// Accents removed (form D, combining marks dropped, form C) and upper-cased again; with
    /// ServicesTexts::MarkerPrefix in front when the text holds ServicesTexts::MarkerText.
    static QString RemoveAccentsAndMark(const QString &text);
    /// The value of each rule that yields one, the first rule of each target only, in the order
    /// of each target's first value.
    static QList<Pair> ApplyRules(const QList<Rule> &rules, const QString &text);
    /// Writes `pairs` into the controls of `host` as the class comment says.
    static void WritePairs(QWidget *host, const QList<Pair> &pairs);

private:
    static QCoro::Task<> RunExtractionAsync(QPointer<QWidget> host, bool writes);
};
