#pragma once
// The copper-contact and clearance rules over pairs of item kinds, each as one table: which test
// answers "does a's copper touch b" and "does a come closer to b than the rule allows" for every
// pair of kinds. The rules are not symmetric: the kind asked decides which kinds it answers for
// (a line says nothing of a text; a land asks the text). The tests themselves live with the kind
// groups (LineContact, ArcContact, LandContact, HoleContact, SurContact, TextContact).

class CItemBase;
struct tagDRCSPEC;

class ItemContact
{
public:
    // 1 when a's copper touches b's; 0 for a null b and for the pairs without a rule.
    static int Touches(CItemBase& a, CItemBase* b);
    // 1 when b comes closer to a than the rule allows without touching it; each violation appends
    // its two positions to the rule's error points. 0 for a null rule or b and for the pairs
    // without a rule.
    static int Clearance(tagDRCSPEC* drc, CItemBase& a, CItemBase* b);
};
