#include "model/items/ItemVisit.h"
#include "model/sheet/Sheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// One item of each class, each visited once: the handler reached is the item's own.
TEST(ItemVisitTest, EachKindReachesItsOwnClass)
{
    std::vector<std::unique_ptr<CItemBase>> items;
    items.push_back(std::make_unique<CLine>());
    items.push_back(std::make_unique<CLand>());
    items.push_back(std::make_unique<CPart>());
    items.push_back(std::make_unique<CArc>());
    items.push_back(std::make_unique<CVia>());
    items.push_back(std::make_unique<CText>());
    items.push_back(std::make_unique<CHole>());
    items.push_back(std::make_unique<CSur>());
    items.push_back(std::make_unique<CTer>());
    const std::vector<std::string> expected{"line", "land", "part", "arc", "via",
                                            "text", "hole", "sur",  "ter"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CItemBase& item = *items[i];
        const std::string name = VisitItem(item, Overloaded{
                                                     [](const CLine&) { return "line"; },
                                                     [](const CLand&) { return "land"; },
                                                     [](const CPart&) { return "part"; },
                                                     [](const CArc&) { return "arc"; },
                                                     [](const CVia&) { return "via"; },
                                                     [](const CText&) { return "text"; },
                                                     [](const CHole&) { return "hole"; },
                                                     [](const CSur&) { return "sur"; },
                                                     [](const CTer&) { return "ter"; },
                                                 });
        EXPECT_EQ(name, expected[i]);
        EXPECT_EQ(item.GetKind(), 1 << i) << name;
    }
}

// A generic handler is compiled for each class and given the item as its own class; Ignore leaves
// the kinds it names alone.
TEST(ItemVisitTest, GenericHandlersAndIgnoredKinds)
{
    CVia via;
    CItemBase& item = via;
    int kind = 0;
    VisitItem(item, [&](ItemClass auto& it) { kind = KindOf<std::remove_reference_t<decltype(it)>>(); });
    EXPECT_EQ(kind, KIND_VIA);

    bool reached = false;
    VisitItem(item, Overloaded{[&](CLine&) { reached = true; },
                               Ignore<CLand, CPart, CArc, CVia, CText, CHole, CSur, CTer>{}});
    EXPECT_FALSE(reached);
    EXPECT_EQ(ItemAs<CVia>(&item), &via);
    EXPECT_EQ(ItemAs<CLine>(&item), nullptr);
}

// A sheet is not one of the nine kinds: visiting one is a caller's error, reported, not a wrong
// class taken.
TEST(ItemVisitTest, ASheetIsAnErrorNotAnItem)
{
    CSheet sheet(0);
    CItemBase& item = sheet;
    EXPECT_THROW(VisitItem(item, [](ItemClass auto&) {}), std::logic_error);
}

// From a kind number: each of the nine kind bits reaches its own class, and an item made from the
// tag is of that kind; anything else (no bit, two bits, the sheet's kind) is refused, not taken as
// some class.
TEST(ItemVisitTest, EachKindBitReachesItsOwnClassAndNothingElseDoes)
{
    for (int index = 0; index < 9; ++index) {
        const int kind = 1 << index;
        const int made = VisitKind(kind, []<class T>(KindTag<T>) { return T().GetKind(); });
        EXPECT_EQ(made, kind);
        EXPECT_EQ(VisitKind(kind, []<class T>(KindTag<T>) { return KindOf<T>(); }), kind);
    }
    for (int kind : {0, -1, KIND_LINE | KIND_ARC, 1 << 9, static_cast<int>(KIND_SHEET)})
        EXPECT_THROW(VisitKind(kind, [](auto) {}), std::logic_error) << kind;
}
} // namespace
