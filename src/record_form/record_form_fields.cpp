// Field filling: other screens (the live data board above all) write free texts into the form's
// searchable dropdowns and pickers by control name; the texts are matched against the
// catalogue items those controls offer.

#include "record_form_page.h"
#include "record_form_texts.h"

#include "platform/editor.h"
#include "platform/entry.h"
#include "platform/picker.h"
#include "widgets/control_binding.h"
#include "widgets/named_member.h"
#include "widgets/searchable_dropdown.h"

#include <QRegularExpression>

#include <exception>

using namespace RecordFormTexts;

namespace {

// The replacement character: what a text carries where a character was lost on the way.
constexpr char16_t LostCharacter = u'\uFFFD';

// A word as a pattern: its own characters stand for themselves (a value is outside text and
// must not act as a regular expression), a lost character and the wildcard for any one.
QString WordPattern(const QString &word)
{
    // Splitting comes before escaping so that only literal text is escaped and the wildcard stays
    // active. For "ab", a lost character and "c", the pieces "ab" and "c" are joined again with
    // WildcardPattern between them. Empty pieces are kept, so a lost character at either end of a
    // word still counts.
    QStringList pieces;
    for (const QString &part : word.split(WildcardPattern)) {
        QStringList kept;
        for (const QString &piece : part.split(QChar(LostCharacter))) {
            kept.append(QRegularExpression::escape(piece));
        }
        pieces.append(kept.join(WildcardPattern));
    }
    return pieces.join(WildcardPattern);
}

// Whether `pattern` (built by WordPattern) is found anywhere in `input`, case-sensitive.
bool Matches(const QString &input, const QString &pattern)
{
    const QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    // A pattern that does not compile counts as no match. An empty pattern would match every
    // input, which is why the word loops below skip empty words.
    return expression.isValid() && expression.match(input).hasMatch();
}

bool HasWildcard(const QString &text)
{
    return text.contains(WildcardPattern) || text.contains(QChar(LostCharacter));
}

// Item types without a Code member are compared by text alone; the check is made at compile time,
// so one template serves both sorts.
template<class Item> bool SameItem(const Item &one, const Item &other)
{
    if constexpr (requires { one.Code; }) {
        return one.Text == other.Text && one.Code == other.Code;
    } else {
        return one.Text == other.Text;
    }
}

// The first source item whose text matches `pattern`; with `bothWays`, also one whose text,
// as a pattern, is found in `word`.
template<class Item>
std::optional<Item> FirstMatch(const std::optional<QList<Item>> &source, const QString &pattern,
                               const QString &word = {}, bool bothWays = false)
{
    // A list that was never loaded gives the same answer as a list without a match.
    if (!source) {
        return std::nullopt;
    }
    for (const Item &item : *source) {
        // The source's order decides between several candidates. With `bothWays`, the word
        // "Northgate" also finds an item "North": the word is not inside the item's text, but the
        // item's text is inside the word. That text is escaped whole, so a wildcard in it has no
        // effect.
        if (Matches(item.Text, pattern)
            || (bothWays && Matches(word, QRegularExpression::escape(item.Text)))) {
            return item;
        }
    }
    return std::nullopt;
}

template<class Item> void RemoveFirst(QList<Item> &items, const Item &item)
{
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (SameItem(items.at(index), item)) {
            items.removeAt(index);
            return;
        }
    }
}

QStringList Words(const QString &value, bool listAware)
{
    // Comma pieces are not trimmed: when the list mark is present, "ab, cd" gives "ab" and " cd",
    // and the blank counts in length checks and patterns.
    if (listAware && value.contains(ListMarkText)) {
        return value.split(u',');
    }
    return value.split(u' ');
}

// The site rule of dropdowns 6 and 8: words of five characters and more, and phrases of two and
// three words, which replace the match of their first word.
template<class Item>
QList<Item> SiteMatches(const std::optional<QList<Item>> &source, const QString &value)
{
    const bool list = value.contains(ListMarkText);
    const QStringList words = Words(value, true);
    QList<Item> matches;
    const QString join = QRegularExpression::escape(JoinText);
    for (const QString &word : words) {
        // A short word starts neither a match nor a phrase, but it can still be the second or
        // third word of a phrase begun by a longer one.
        if (word.isEmpty() || word.size() < 5) {
            continue;
        }
        const qsizetype position = words.indexOf(word);
        if (const auto found = FirstMatch(source, WordPattern(word), word, list)) {
            matches.append(*found);
        }
        const auto phrase = [&](qsizetype length) {
            QStringList patterns;
            for (qsizetype at = position; at < position + length; ++at) {
                patterns.append(WordPattern(words.at(at)));
            }
            // An item that matches the phrase also contains the phrase's first word, so that word
            // has already added a match. The last entry of `matches` is therefore this word's own
            // match or that of its two-word phrase, and it is the one to replace.
            if (const auto found = FirstMatch(source, patterns.join(join))) {
                const std::optional<Item> before =
                    matches.isEmpty() ? std::nullopt : std::optional<Item>(matches.last());
                matches.append(*found);
                // Removal follows the append because both may be the same item: the list then
                // holds it twice, the earlier one goes and one remains.
                if (before) {
                    RemoveFirst(matches, *before);
                }
            }
        };
        // These bounds keep words.at() inside the list. With four words, position 2 allows the
        // two-word phrase (2 < 3) but not the three-word one (2 < 2 fails). The longer phrase
        // comes last so that it replaces the shorter one.
        if (position < words.size() - 1) {
            phrase(2);
        }
        if (position < words.size() - 2) {
            phrase(3);
        }
    }
    return matches;
}

// The first item of `matches` whose text leaves out `excluded` and lies inside `value`.
template<class Item>
std::optional<Item> InValueWithout(const QList<Item> &matches, const QString &value,
                                   const QString &excluded)
{
    for (const Item &item : matches) {
        // Every text contains the empty string, so an empty `excluded` rules out all items and the
        // caller goes on to its next choice.
        if (!item.Text.contains(excluded) && value.contains(item.Text)) {
            return item;
        }
    }
    return std::nullopt;
}

// The unit rule of dropdowns 7 and 9.
template<class Item>
QString UnitText(const std::optional<QList<Item>> &source, const QString &value, bool listAware,
                 const QString &excluded)
{
    const bool list = listAware && value.contains(ListMarkText);
    QList<Item> matches;
    for (const QString &word : Words(value, listAware)) {
        // Six characters are needed here, one more than for sites; shorter words, such as a
        // number, count only through the last-word test below.
        if (word.isEmpty() || word.size() < 6) {
            continue;
        }
        if (const auto found = FirstMatch(source, WordPattern(word), word, list)) {
            matches.append(*found);
        }
    }
    // Always split at blanks, even when the words above were split at commas. One trailing blank
    // is stepped over: "Hall 12 " gives "Hall", "12" and an empty piece, so the last word is "12".
    const QStringList blanks = value.split(u' ');
    QString lastWord = blanks.last();
    if (lastWord.isEmpty() && blanks.size() > 1) {
        lastWord = blanks.at(blanks.size() - 2);
    }
    QString wildcardWord;
    for (const QString &piece : blanks) {
        if (HasWildcard(piece)) {
            wildcardWord = piece;
            break;
        }
    }
    const bool wildcard = HasWildcard(value);
    // From here on the value itself is the answer whenever no item can be confirmed, so what came
    // in is never lost.
    if (matches.isEmpty()) {
        return value;
    }
    // A single match needs a second proof. For "Market 12" only "Market" is long enough to search;
    // if it finds "Market 14", the last word "12" is not in that text and the value is returned
    // unchanged. A value with a wildcard is tested by its first wildcard word instead.
    if (matches.size() == 1) {
        const QString &text = matches.first().Text;
        return Matches(text, WordPattern(wildcard ? wildcardWord : lastWord)) ? text : value;
    }
    if (const auto picked = InValueWithout(matches, value, excluded)) {
        return picked->Text;
    }
    // Without a wildcard the last word alone decides, and an item containing `excluded` may still
    // be taken; with a wildcard such items are passed over.
    for (const Item &item : matches) {
        if (!wildcard && Matches(item.Text, WordPattern(lastWord))) {
            return item.Text;
        }
        if (wildcard && !item.Text.contains(excluded)
            && Matches(item.Text, WordPattern(wildcardWord))) {
            return item.Text;
        }
    }
    return value;
}

} // namespace

// Matching runs first, and the fallback then acts only on an entry that is still empty. An
// exception in the first step skips the second as well.
void RecordFormPage::FillDropdownField(const QString &key, const QString &value)
{
    // Whatever the value holds, the caller's run goes on: the form's own loaders report their
    // failures, and nothing else may escape into the caller.
    try {
        FillDropdownMatches(key, value);
        FillDropdownFallback(key, value);
    } catch (...) {
    }
}

// Each branch serves one control name; for other keys nothing happens here and the value is left
// to FillDropdownFallback.
void RecordFormPage::FillDropdownMatches(const QString &key, const QString &value)
{
    if (key == BACKDESK_NAME_OF(Dropdown3Entry)) {
        // With nothing selected in the region picker no matching is tried, so the region has to be
        // filled before the place.
        if (Sec9Picker->SelectedIndex() < 0) {
            return;
        }
        QList<DependentListItemB> matches;
        for (const QString &word : value.split(u' ')) {
            if (word.isEmpty()) {
                continue;
            }
            if (const auto found = FirstMatch(L_Dd3Items, WordPattern(word))) {
                matches.append(*found);
            }
        }
        if (matches.isEmpty()) {
            return;
        }
        // Several matches are settled only when a region is chosen. At index 0 nothing is written,
        // and an empty entry is left to the fallback.
        if (matches.size() == 1) {
            Dropdown3Entry->setText(matches.first().Text);
        } else if (Sec9Picker->SelectedIndex() >= 1) {
            const auto region = Sec9Picker->SelectedAs<FormCatalogItemC>();
            const QString excluded = region ? region->Text : QString();
            // The choice narrows in steps: first an item that lies inside the value and does not
            // name the region, then any item that does not name it, and at last simply the first
            // match.
            std::optional<DependentListItemB> picked = InValueWithout(matches, value, excluded);
            if (!picked) {
                for (const DependentListItemB &item : matches) {
                    if (!item.Text.contains(excluded)) {
                        picked = item;
                        break;
                    }
                }
            }
            Dropdown3Entry->setText(picked ? picked->Text : matches.first().Text);
        }
        dropdown3->Hide();
        return;
    }

    const auto sites = [&](platform::Picker *kindPicker, platform::Entry *entry,
                           const std::optional<QList<DependentListItem>> &source,
                           SearchableDropdown<DependentListItem> &dropdown,
                           void (RecordFormPage::*loader)()) {
        if (kindPicker->SelectedIndex() < 0) {
            return;
        }
        const QList<DependentListItem> matches = SiteMatches(source, value);
        // The raw value is kept when no site matches. With several matches and the kind picker at
        // index 0 the text is not touched, though the panel is still hidden and the loader may
        // still run.
        if (matches.isEmpty()) {
            entry->setText(value);
        } else if (matches.size() == 1) {
            entry->setText(matches.first().Text);
        } else if (kindPicker->SelectedIndex() > 0) {
            const auto kind = kindPicker->SelectedAs<FormCatalogItemF>();
            const QString excluded = kind ? kind->Text : QString();
            const std::optional<DependentListItem> picked =
                InValueWithout(matches, value, excluded);
            entry->setText(picked ? picked->Text : matches.first().Text);
        }
        dropdown.Hide();
        // The units are requested now because the unit field is matched against them next. The
        // loader does its work only if the entry holds a DependentListItem; text alone does not
        // bring new units.
        if (!entry->text().isEmpty()) {
            (this->*loader)();
        }
    };
    if (key == BACKDESK_NAME_OF(Dropdown6Entry)) {
        sites(Sec15Picker, Dropdown6Entry, L_Dd6Items, *dropdown6, &RecordFormPage::LoadSubListA);
        return;
    }
    if (key == BACKDESK_NAME_OF(Dropdown8Entry)) {
        sites(Sec16Picker, Dropdown8Entry, L_Dd8Items, *dropdown8, &RecordFormPage::LoadSubListB);
        return;
    }
    if (key == BACKDESK_NAME_OF(Dropdown7Entry)) {
        // The site's text serves as the excluded text, so the site entry should be filled before
        // its unit. Values for dropdown 7 may be comma lists; those for dropdown 9 are always
        // split at blanks.
        Dropdown7Entry->setText(UnitText(L_Dd7Items, value, true, Dropdown6Entry->text()));
        dropdown7->Hide();
        return;
    }
    if (key == BACKDESK_NAME_OF(Dropdown9Entry)) {
        Dropdown9Entry->setText(UnitText(L_Dd9Items, value, false, Dropdown8Entry->text()));
        dropdown9->Hide();
    }
}

void RecordFormPage::FillDropdownFallback(const QString &key, const QString &value)
{
    auto *entry = qobject_cast<platform::Entry *>(widgets::FindByName(this, key));
    // An entry that already has text keeps it, whether it came from the matching step or was there
    // before. Pickers and unknown names end here too, because the cast gives null.
    if (!entry || !entry->text().isEmpty()) {
        return;
    }
    const bool siteKey =
        key == BACKDESK_NAME_OF(Dropdown6Entry) || key == BACKDESK_NAME_OF(Dropdown8Entry);
    const bool unitKey =
        key == BACKDESK_NAME_OF(Dropdown7Entry) || key == BACKDESK_NAME_OF(Dropdown9Entry);
    if (value.contains(EntryMarkerText) && siteKey) {
        // With M as the marker, "x, M y" writes "y": the marker is removed and the blanks around
        // the rest are trimmed. Each marked piece is written in turn, so a later one follows an
        // earlier one.
        for (const QString &piece : value.split(u',')) {
            if (piece.contains(EntryMarkerText)) {
                QString text = piece;
                widgets::WriteText(entry, text.remove(EntryMarkerText).trimmed());
            }
        }
        return;
    }
    if (value.contains(EntryMarkerText) && unitKey) {
        const QStringList pieces = value.split(u',');
        // Without a second piece there is nothing to tell the unit by: the entry stays empty.
        if (pieces.size() < 2) {
            return;
        }
        // For the unit the same "x, M y" writes "x", the piece before the marked one. If the
        // second piece has no marker, the whole value is written.
        widgets::WriteText(entry,
                           pieces.at(1).contains(EntryMarkerText) ? pieces.first().trimmed()
                                                                  : value.trimmed());
        return;
    }
    widgets::WriteText(entry, value.trimmed());
}

namespace {

// What FillPickerField needs to know of one picker.
struct PickerRule
{
    // Words shorter than this are skipped. The length is taken before the list mark is removed, so
    // the mark counts towards it.
    int minimumLength = 0;
    // PrefixWhenMarked compares by prefix if the value holds PickerPrefixMarker and not
    // PickerPrefixException, and otherwise looks for the word anywhere in the item's text.
    enum class Test { Prefix, Contains, PrefixWhenMarked } test = Test::Prefix;
    // The word is taken without the list mark.
    bool removeMark = true;
};

// The text a value is compared with: the item's text, which for the form types is their second
// property (their code comes first).
template<class Item> QString ComparedText(const Item &item)
{
    return item.Text;
}

template<class Item>
void FillPicker(platform::Picker *picker, const PickerRule &rule, const QString &value)
{
    // The items must be of the rule's class; a picker filled otherwise is left alone.
    if (picker->count() == 0 || picker->itemData(0).metaType() != QMetaType::fromType<Item>()) {
        return;
    }
    const QList<Item> items = picker->ItemsAs<Item>();
    const bool byPrefix = rule.test == PickerRule::Test::Prefix
        || (rule.test == PickerRule::Test::PrefixWhenMarked && value.contains(PickerPrefixMarker)
            && !value.contains(PickerPrefixException));
    // Each word adds at most one index, that of the first item it fits, but two words may add the
    // same one. For "North West" against an item of that name, a Contains rule collects its index
    // twice, so the full-text check below decides.
    QList<qsizetype> matches;
    for (QString word : value.split(u' ')) {
        if (word.isEmpty() || word.size() < rule.minimumLength) {
            continue;
        }
        if (rule.removeMark) {
            word.remove(ListMarkText);
        }
        for (qsizetype index = 0; index < items.size(); ++index) {
            const QString text = ComparedText(items.at(index));
            if (byPrefix ? text.startsWith(word) : text.contains(word)) {
                matches.append(index);
                break;
            }
        }
    }
    // A single hit is selected without further proof. Several hits are selected only where the
    // value contains the item's whole text; of those the last one stays, and without one the
    // selection is unchanged.
    if (matches.size() == 1) {
        picker->SetSelectedIndex(int(matches.first()));
        return;
    }
    for (const qsizetype index : matches) {
        if (value.contains(ComparedText(items.at(index)))) {
            picker->SetSelectedIndex(int(index));
        }
    }
}

} // namespace

// Each picker has its own item class, minimum word length and test. An unknown key does nothing,
// and exceptions end here just as in FillDropdownField.
void RecordFormPage::FillPickerField(const QString &key, const QString &value)
{
    using Test = PickerRule::Test;
    try {
        if (key == BACKDESK_NAME_OF(Sec9Picker)) {
            FillPicker<FormCatalogItemC>(Sec9Picker, { 2, Test::Prefix }, value);
        } else if (key == BACKDESK_NAME_OF(Sec10Picker2)) {
            FillPicker<FormCatalogItemD>(Sec10Picker2, { 4, Test::Prefix }, value);
        } else if (key == BACKDESK_NAME_OF(Sec10Picker1)) {
            FillPicker<FormCatalogValueB>(Sec10Picker1, { 3, Test::Prefix }, value);
        } else if (key == BACKDESK_NAME_OF(Sec15Picker)) {
            FillPicker<FormCatalogItemF>(Sec15Picker, { 5, Test::PrefixWhenMarked }, value);
        } else if (key == BACKDESK_NAME_OF(Sec16Picker)) {
            FillPicker<FormCatalogItemF>(Sec16Picker, { 5, Test::PrefixWhenMarked }, value);
        } else if (key == BACKDESK_NAME_OF(Sec6Picker)) {
            FillPicker<ChoiceItem>(Sec6Picker, { 2, Test::Contains, false }, value);
        } else if (key == BACKDESK_NAME_OF(SearchPicker)) {
            FillPicker<FormCatalogItemA>(SearchPicker, { 5, Test::Contains, false }, value);
        }
    } catch (...) {
    }
}

// The position carries the meaning: index 0 is F1. The names have to equal the control names that
// the fill methods compare with. Each region or kind comes before its place or site, and each site
// before its unit, which is the order the matching depends on. The list is built once, so the
// returned reference stays valid.
const QStringList &RecordFormPage::LiveDataFields()
{
    // F1 to F24, in order. The pickers are F2, F5, F7, F8, F11, F16 and F24.
    static const QStringList fields {
        QStringLiteral("Sec7Entry2"),     QStringLiteral("Sec6Picker"),
        QStringLiteral("Sec11Entry1"),    QStringLiteral("Sec11Entry2"),
        QStringLiteral("Sec9Picker"),     QStringLiteral("Dropdown3Entry"),
        QStringLiteral("Sec10Picker1"),   QStringLiteral("Sec10Picker2"),
        QStringLiteral("Sec9Entry"),      QStringLiteral("Sec10Entry"),
        QStringLiteral("Sec15Picker"),    QStringLiteral("Dropdown6Entry"),
        QStringLiteral("Dropdown7Entry"), QStringLiteral("Sec15Entry1"),
        QStringLiteral("Sec15Entry2"),    QStringLiteral("Sec16Picker"),
        QStringLiteral("Dropdown8Entry"), QStringLiteral("Dropdown9Entry"),
        QStringLiteral("Sec16Entry1"),    QStringLiteral("Sec16Entry2"),
        QStringLiteral("Sec17Entry1"),    QStringLiteral("Sec17Entry2"),
        QStringLiteral("Sec3Entry"),      QStringLiteral("SearchPicker"),
    };
    return fields;
}
