#pragma once

namespace widgets {

/// Whether items of this class carry a code beside their text: a member named `Code`, as the
/// catalogue items of the pickers and searchable lists have. Code that reads, copies or matches
/// an item's code asks this first, so classes with a text only work as well.
template<class Item>
concept HasCode = requires(const Item &item)
{
    item.Code;
};

} // namespace widgets
