#pragma once

#include <QLatin1StringView>
#include <QObject>

#include <string_view>

namespace widgets {

/// The identifier at the end of a member expression: "SearchEntry" for "p.SearchEntry",
/// "page->SearchEntry" or "SearchEntry". Worked out while compiling; an expression that does not
/// end in an identifier does not compile.
consteval QLatin1StringView MemberName(std::string_view expression)
{
    const auto isIdentifierChar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '_';
    };
    std::size_t start = expression.size();
    while (start > 0 && isIdentifierChar(expression[start - 1])) {
        --start;
    }
    if (start == expression.size() || (expression[start] >= '0' && expression[start] <= '9')) {
        throw "the expression does not end in a member's name";
    }
    return QLatin1StringView(expression.data() + start, qsizetype(expression.size() - start));
}

/// A page's pointer member that the layout fills, together with the object name that the
/// control it holds carries. BACKDESK_NAMED makes one; it is not kept beyond the statement.
template<class Widget> class NamedMember
{
public:
    constexpr NamedMember(Widget *&member, QLatin1StringView name)
        : member(member)
        , name(name)
    {
    }

    /// Stores `widget` in the member and gives it the member's name as its objectName; returns
    /// the widget, so that the statement reads as the assignment it stands for.
    Widget *operator=(Widget *widget) const
    {
        member = widget;
        widget->setObjectName(name);
        return widget;
    }

    /// The control the member holds.
    Widget *Get() const { return member; }

    /// The object name the member's control carries.
    constexpr QLatin1StringView Name() const { return name; }

private:
    Widget *&member;
    QLatin1StringView name;
};

} // namespace widgets

/// Stores a new control in `member` and names it after that member, so that its name is
/// written once: `BACKDESK_NAMED(p.SearchEntry) = Entry(s, 150);` sets p.SearchEntry and gives
/// the entry the objectName "SearchEntry", by which other code and the tests find it.
#define BACKDESK_NAMED(member) ::widgets::NamedMember(member, ::widgets::MemberName(#member))

/// The object name of the control that `member` holds, as BACKDESK_NAMED gave it: for a test or
/// a style rule that finds the control by its name. `member` must name a member that is there.
#define BACKDESK_NAME_OF(member) (static_cast<void>(sizeof(member)), ::widgets::MemberName(#member))
