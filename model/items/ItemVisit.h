#pragma once
// The one way from an item to its own class. VisitItem calls the visitor's handler for the item's
// kind; the visitor must have a handler for every one of the nine kinds, and this is checked where
// the visit is compiled: a kind added to ItemClasses fails to compile at every visit that does not
// handle it, instead of falling through a switch at run time.
//
// A handler is a lambda (or function object) taking one item class, or a constrained generic one
// taking `ItemClass auto&` that is compiled for each kind. A catch-all taking CItemBase& is refused,
// as it would take a new kind in silence; a visit that leaves kinds alone says which with Ignore.
//
//     VisitItem(item, Overloaded{
//         [&](CLine& line) { ... },
//         [&](ItemClass auto& other) { other.Offset(d); },   // the eight other kinds
//     });
//     VisitItem(item, Overloaded{[&](const CVia& via) { ... }, Ignore<CLine, CLand, ...>{}});
//
// Sheets are not among the kinds: a caller that may meet one tests for it first.

#include "model/items/Arc.h"
#include "model/items/Hole.h"
#include "model/items/ItemBase.h"
#include "model/items/Land.h"
#include "model/items/Line.h"
#include "model/items/Part.h"
#include "model/items/Sur.h"
#include "model/items/Ter.h"
#include "model/items/Text.h"
#include "model/items/Via.h"

#include <bit>
#include <stdexcept>
#include <type_traits>
#include <utility>

template <class... Classes> struct ItemClassList
{
};

// The nine item classes, in the order of their kind bits.
using ItemClasses = ItemClassList<CLine, CLand, CPart, CArc, CVia, CText, CHole, CSur, CTer>;

namespace item_visit_detail {
template <class T, class List> struct IsListed;
template <class T, class... Classes> struct IsListed<T, ItemClassList<Classes...>>
{
    static constexpr bool value = (std::is_same_v<T, Classes> || ...);
};

template <class Item, class Class> using Like = std::conditional_t<std::is_const_v<Item>, const Class, Class>;

template <class Visitor, class Item, class List> struct Check;
template <class Visitor, class Item, class... Classes> struct Check<Visitor, Item, ItemClassList<Classes...>>
{
    static constexpr bool handlesEach = (std::is_invocable_v<Visitor, Like<Item, Classes>&> && ...);
    using Result = std::common_type_t<std::invoke_result_t<Visitor, Like<Item, Classes>&>...>;
};
} // namespace item_visit_detail

// One of the nine item classes (const or not).
template <class T>
concept ItemClass = item_visit_detail::IsListed<std::remove_cv_t<T>, ItemClasses>::value;

// One of the listed item classes (const or not): the parameter of a handler that answers the same
// for several kinds, `[](OneOf<CPart, CTer> auto&) { return 0; }`.
template <class T, class... Classes>
concept OneOf = ItemClass<T> &&(std::is_same_v<std::remove_cv_t<T>, Classes> || ...);

// An overload set made of lambdas.
template <class... Handlers> struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// Handlers that do nothing, for the kinds a visit leaves alone.
template <ItemClass... Classes> struct Ignore
{
    template <class T>
    requires(std::is_same_v<std::remove_cv_t<T>, Classes> || ...) void operator()(T&) const {}
};

// The item as its class when it is of that class, else null: for a caller that wants one kind only
// (the kind test and the cast in one place).
template <ItemClass T> T* ItemAs(CItemBase* item);

// The item of a list that holds items of that class only (a surface's lines, arcs, windows), as
// that class. No kind test: walks over long lists must not read every item they pass.
template <ItemClass T> T* ListItem(CItemBase* item)
{
    return static_cast<T*>(item);
}
// The same for an item whose kind the caller has just tested.
template <ItemClass T> T& ListItemRef(CItemBase* item)
{
    return *static_cast<T*>(item);
}
template <ItemClass T> const T* ItemAs(const CItemBase* item);

namespace item_visit_detail {
template <class T> constexpr int KindOf();
template <> constexpr int KindOf<CLine>()
{
    return KIND_LINE;
}
template <> constexpr int KindOf<CLand>()
{
    return KIND_LAND;
}
template <> constexpr int KindOf<CPart>()
{
    return KIND_PART;
}
template <> constexpr int KindOf<CArc>()
{
    return KIND_ARC;
}
template <> constexpr int KindOf<CVia>()
{
    return KIND_VIA;
}
template <> constexpr int KindOf<CText>()
{
    return KIND_TEXT;
}
template <> constexpr int KindOf<CHole>()
{
    return KIND_HOLE;
}
template <> constexpr int KindOf<CSur>()
{
    return KIND_SUR;
}
template <> constexpr int KindOf<CTer>()
{
    return KIND_TER;
}
} // namespace item_visit_detail

// The kind bit of an item class.
template <ItemClass T> constexpr int KindOf()
{
    return item_visit_detail::KindOf<std::remove_cv_t<T>>();
}

template <ItemClass T> T* ItemAs(CItemBase* item)
{
    return item && item->GetKind() == KindOf<T>() ? static_cast<T*>(item) : nullptr;
}
template <ItemClass T> const T* ItemAs(const CItemBase* item)
{
    return item && item->GetKind() == KindOf<T>() ? static_cast<const T*>(item) : nullptr;
}

namespace item_visit_detail {
// The classes are listed in the order of their kind bits, so that a kind bit's position is the
// class's place in the list.
template <class... Classes> consteval bool InBitOrder(ItemClassList<Classes...>)
{
    int bit = 1;
    return ((std::exchange(bit, bit << 1) == KindOf<Classes>()) && ...);
}
static_assert(InBitOrder(ItemClasses{}));

template <class R, class Item, class V, class... Classes>
R Dispatch(Item& item, V& visitor, ItemClassList<Classes...>)
{
    using Call = R (*)(Item&, V&);
    static constexpr Call calls[] = {
        [](Item& i, V& v) -> R { return static_cast<R>(v(static_cast<Like<Item, Classes>&>(i))); }...};
    const auto kind = static_cast<unsigned>(item.GetKind());
    if (!std::has_single_bit(kind) || std::countr_zero(kind) >= static_cast<int>(sizeof...(Classes)))
        throw std::logic_error("VisitItem: the item is of none of the nine item kinds");
    return calls[std::countr_zero(kind)](item, visitor);
}
} // namespace item_visit_detail

// Calls the visitor's handler for the item's class. An item of no kind among the nine (a sheet, or
// a kind bit that was never set) is a caller's error and throws std::logic_error.
template <class Item, class Visitor>
requires std::is_same_v<std::remove_cv_t<Item>, CItemBase>
decltype(auto) VisitItem(Item& item, Visitor&& visitor)
{
    using V = std::remove_reference_t<Visitor>;
    using Check = item_visit_detail::Check<V&, Item, ItemClasses>;
    static_assert(Check::handlesEach, "the visitor has no handler for one of the item classes");
    static_assert(!std::is_invocable_v<V&, Item&>, "a handler takes CItemBase: name the classes instead");
    return item_visit_detail::Dispatch<typename Check::Result>(item, visitor, ItemClasses{});
}

// The class of a kind bit, as an empty tag a visitor takes when it starts from a kind number, not
// from an item (making or storing an item of that kind).
template <ItemClass T> struct KindTag
{
    using Class = T;
};

namespace item_visit_detail {
template <class R, class V, class... Classes> R DispatchKind(int kind, V& visitor, ItemClassList<Classes...>)
{
    using Call = R (*)(V&);
    static constexpr Call calls[] = {[](V& v) -> R { return static_cast<R>(v(KindTag<Classes>{})); }...};
    const auto bits = static_cast<unsigned>(kind);
    if (kind <= 0 || !std::has_single_bit(bits) ||
        std::countr_zero(bits) >= static_cast<int>(sizeof...(Classes)))
        throw std::logic_error("VisitKind: the value is none of the nine item kind bits");
    return calls[std::countr_zero(bits)](visitor);
}
} // namespace item_visit_detail

// Calls the visitor with the KindTag of the kind bit's class; the visitor must take the tag of every
// one of the nine classes (checked where the visit is compiled). A value that is not exactly one of
// the nine kind bits is a caller's error and throws std::logic_error.
template <class Visitor> decltype(auto) VisitKind(int kind, Visitor&& visitor)
{
    using V = std::remove_reference_t<Visitor>;
    return []<class... Classes>(int k, V& v, ItemClassList<Classes...> list) -> decltype(auto) {
        static_assert((std::is_invocable_v<V&, KindTag<Classes>> && ...),
                      "the visitor has no handler for the tag of one of the item classes");
        using R = std::common_type_t<std::invoke_result_t<V&, KindTag<Classes>>...>;
        return item_visit_detail::DispatchKind<R>(k, v, list);
    }(kind, visitor, ItemClasses{});
}
