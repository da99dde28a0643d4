#include "field_extraction_service.h"

#include "external_api_client.h"
#include "services_texts.h"

#include "brenlow/back_office_call.h"
#include "brenlow/back_office_error.h"
#include "brenlow/result_table.h"
#include "platform/clipboard.h"
#include "platform/entry.h"
#include "platform/handler.h"
#include "platform/picker.h"

#include <QCoroFuture>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace {

using namespace ServicesTexts;

// QRegularExpression does not throw on a malformed pattern; it only reports itself invalid and
// then matches nothing. The check makes that an error at once. `cell` is the table's own text,
// without the added prefix or suffix, so the message shows what the definition holds.
QRegularExpression Compile(const QString &pattern, const QString &target, const QString &which,
                           const QString &cell)
{
    QRegularExpression expression(pattern);
    if (!expression.isValid()) {
        throw FieldExtractionError(
            ExtractionBadPatternText.arg(target, which, cell, expression.errorString()));
    }
    return expression;
}

const QRegularExpression &Blanks()
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return blanks;
}

// RemoveAccentsAndMark calls this on a worker thread; the initialisation of a function-local
// static is thread-safe, so the first use may come from there.
const QRegularExpression &Accents()
{
    static const QRegularExpression accents(AccentPattern);
    return accents;
}

} // namespace

QList<FieldExtractionService::Rule>
FieldExtractionService::CompileRules(const brenlow::ResultTable &definitions)
{
    QList<Rule> rules;
    rules.reserve(definitions.RowCount());
    for (int row = 0; row < definitions.RowCount(); ++row) {
        const QString target = definitions.Text(row, TargetColumn);
        const QString label = definitions.Text(row, PatternColumn);
        const QString value = definitions.Text(row, InnerPatternColumn);
        Rule rule { target,
                    Compile(label + FirstStageSuffix, target, ExtractionLabelPatternName, label),
                    std::nullopt };
        if (!value.isEmpty()) {
            rule.Second =
                Compile(SecondStagePrefix + value, target, ExtractionValuePatternName, value);
        }
        rules.append(std::move(rule));
    }
    return rules;
}

QString FieldExtractionService::CleanText(const QString &text)
{
    QString cleaned = text.toUpper();
    // ReplaceFromChar goes before JoinChar is expanded, so the removal does not touch the
    // characters that JoinText brings in.
    cleaned.remove(ReplaceFromChar);
    cleaned.replace(JoinChar, JoinText);
    return cleaned;
}

QCoro::Task<QString> FieldExtractionService::RepairWordsAsync(QString text, QPointer<QWidget> host)
{
    if (!text.contains(UnreadableChar)) {
        co_return text;
    }
    // Each damaged word is asked once, however often it appears, in the order of its first
    // appearance.
    QStringList damaged;
    QSet<QString> seen;
    const QStringList words = text.split(Blanks(), Qt::SkipEmptyParts);
    for (const QString &word : words) {
        if (word.contains(UnreadableChar) && !seen.contains(word)) {
            seen.insert(word);
            damaged.append(word);
        }
    }
    // Many words take a while: the progress shows once the work has lasted a moment, over the
    // host's window, and its Cancel keeps the words not yet asked as they are.
    QPointer<QProgressDialog> progress;
    if (host) {
        progress =
            new QProgressDialog(ExtractionRepairProgressText.arg(0).arg(damaged.size()),
                                ExtractionRepairCancelText, 0, int(damaged.size()), host->window());
        progress->setObjectName(ExtractionRepairProgressName);
        // Not modal: a modal progress runs the event loop inside setValue.
        progress->setWindowModality(Qt::NonModal);
        progress->setMinimumDuration(ExtractionRepairProgressDelayMs);
        progress->setAutoClose(false);
        progress->setAutoReset(false);
        progress->setValue(0);
    }
    const auto closeProgress = qScopeGuard([&progress] {
        if (progress) {
            progress->deleteLater();
        }
    });
    for (qsizetype index = 0; index < damaged.size(); ++index) {
        if (progress && progress->wasCanceled()) {
            break;
        }
        const QString &word = damaged[index];
        QString query = word;
        query.remove(QueryStripA);
        query.remove(QueryStripB);
        QString answer;
        try {
            answer = co_await ExternalApiClient::Instance().QueryAsync(query);
        } catch (const std::exception &) {
            // A word that cannot be completed stays as it was; the others are still tried.
            answer = word;
        }
        if (progress) {
            progress->setValue(int(index + 1));
            progress->setLabelText(ExtractionRepairProgressText.arg(index + 1).arg(damaged.size()));
        }
        if (answer != word) {
            text.replace(word, answer);
        }
    }
    co_return text;
}

QString FieldExtractionService::RemoveAccentsAndMark(const QString &text)
{
    // Form D splits É into E and a combining acute, so dropping the mark leaves the E. The marker
    // is looked for afterwards, in the plain upper-cased text.
    QString plain = text.normalized(QString::NormalizationForm_D);
    plain.remove(Accents());
    plain = plain.normalized(QString::NormalizationForm_C).toUpper();
    if (plain.contains(MarkerText)) {
        plain.prepend(MarkerPrefix);
    }
    return plain;
}

QList<FieldExtractionService::Pair> FieldExtractionService::ApplyRules(const QList<Rule> &rules,
                                                                       const QString &text)
{
    QList<Pair> pairs;
    QSet<QString> filled;
    for (const Rule &rule : rules) {
        // A later row for a control that already has its value cannot change the outcome.
        if (filled.contains(rule.Target)) {
            continue;
        }
        // captured(1) is empty both when nothing matches and when the group is empty, so one
        // isEmpty check covers both. The target is then not marked as filled: if three rows for
        // one control would yield nothing, 12 and 15, the second gives 12 and the third is
        // skipped.
        QString value = rule.First.match(text).captured(1);
        if (rule.Second && !value.isEmpty()) {
            value = rule.Second->match(value).captured(1);
        }
        if (value.isEmpty()) {
            continue;
        }
        value.replace(ReplaceToChar, JoinText);
        filled.insert(rule.Target);
        pairs.append(Pair { value, rule.Target });
    }
    return pairs;
}

void FieldExtractionService::WritePairs(QWidget *host, const QList<Pair> &pairs)
{
    if (!host) {
        return;
    }
    for (const Pair &pair : pairs) {
        QWidget *control = host->findChild<QWidget *>(pair.Target);
        if (auto *entry = qobject_cast<platform::Entry *>(control)) {
            entry->setText(pair.Value);
        } else if (auto *picker = qobject_cast<platform::Picker *>(control)) {
            // Stays -1, no selection, when no item fits. With the items empty, NORTH and NORTH
            // EAST and the value NORTH EAST, index 0 is passed over and index 1 ends the loop, so
            // item order decides.
            int chosen = -1;
            for (int index = 0; index < picker->count() && chosen < 0; ++index) {
                // An empty item text (a blank placeholder) is in every value; it chooses nothing.
                const QString itemText = picker->itemText(index);
                if (!itemText.isEmpty() && pair.Value.contains(itemText, Qt::CaseInsensitive)) {
                    chosen = index;
                }
            }
            picker->SetSelectedIndex(chosen);
        }
    }
}

QCoro::Task<> FieldExtractionService::ExtractAsync()
{
    return RunExtractionAsync(Host, true);
}

QCoro::Task<> FieldExtractionService::ExtractAlternateAsync()
{
    return RunExtractionAsync(Host, false);
}

QCoro::Task<> FieldExtractionService::RunExtractionAsync(QPointer<QWidget> host, bool writes)
{
    try {
        brenlow::ResultTable definitions;
        try {
            definitions = co_await brenlow::RunAsync(FieldDefinitionsOperation);
        } catch (const brenlow::BackOfficeError &error) {
            throw FieldExtractionError(
                ExtractionDefinitionsFailedText.arg(QString::fromUtf8(error.what())));
        }
        const QList<Rule> rules = CompileRules(definitions);
        const QString clipboard = co_await platform::Clipboard::GetTextAsync();
        if (clipboard.isEmpty()) {
            throw FieldExtractionError(ExtractionNoTextText);
        }
        // The futures are kept in variables: they are awaited across a suspension.
        QFuture<QString> cleaning = QtConcurrent::run([clipboard] { return CleanText(clipboard); });
        QString text = co_await cleaning;
        text = co_await RepairWordsAsync(std::move(text), host);
        QFuture<QList<Pair>> matching = QtConcurrent::run([rules, text, writes] {
            return ApplyRules(rules, writes ? RemoveAccentsAndMark(text) : text);
        });
        const QList<Pair> pairs = co_await matching;
        if (writes && host) {
            WritePairs(host, pairs);
        }
    } catch (...) {
        platform::ReportFailure(host.data(), std::current_exception());
    }
}
