/*
 * Builds the tautomer and stereo comparison controls in one call and hands back pointers to them.
 * The form owns the controls, while the group box is the parent of the stereo buttons and boxes,
 * so their coordinates count from its corner.
 */
#include "analysis/ui/dialogparts.h"

namespace twobase {

TStructureOptions PlaceStructureOptions(TForm* Form, const TRect& Tautomers, const TRect& Stereo, int32_t BoxLeft,
                                        const TNotifyEvent& OnStereo) {
  TStructureOptions o{};
  o.RadioTautomers = Place<TRadioGroup>(Form, Form, "RadioTautomers", Tautomers.Left, Tautomers.Top,
                                        Tautomers.Width(), Tautomers.Height(), "Tautomers compare");
  for (const char* item : {"All structures, including tautomers (&1)", "Exact structures (&2)", "Tautomers only (&3)"})
    o.RadioTautomers->Items()->Add(item);
  o.RadioTautomers->SetItemIndex(0);
  o.GroupStereo = Place<TGroupBox>(Form, Form, "GroupStereo", Stereo.Left, Stereo.Top, Stereo.Width(), Stereo.Height(),
                                   "Stereomers compare");
  TGroupBox* group = o.GroupStereo;
  // The buttons end short of the box column, or span the group when there is none. A group 300
  // wide with BoxLeft 0 gives buttons 280 wide and boxes 266 wide, starting at 26, 84.
  const int32_t buttonWidth = (BoxLeft > 0 ? BoxLeft : Stereo.Width()) - 20;
  o.RadioStereoNone = Place<TRadioButton>(Form, group, "RadioStereoNone", 10, 18, buttonWidth, 19,
                                          "Do not take into consideration (&4)");
  o.RadioStereoCompare = Place<TRadioButton>(Form, group, "RadioStereoCompare", 10, 40, buttonWidth, 19, "Make (&5)");
  o.RadioStereoHard = Place<TRadioButton>(Form, group, "RadioStereoHard", 10, 62, buttonWidth, 19,
                                          "Hard (differs single and either bonds) (&6)");
  // Checked before OnStereo is attached, so this cannot call the handler while the boxes below do
  // not exist yet.
  o.RadioStereoNone->SetChecked(true);
  for (TRadioButton* button : {o.RadioStereoNone, o.RadioStereoCompare, o.RadioStereoHard})
    button->OnClick = OnStereo;
  // The boxes: beside the buttons, or indented below them.
  const int32_t left = BoxLeft > 0 ? BoxLeft : 26;
  const int32_t top = BoxLeft > 0 ? 18 : 84;
  const int32_t width = Stereo.Width() - left - 8;
  o.CheckAtomUnspecified =
      Place<TCheckBox>(Form, group, "CheckAtomUnspecified", left, top, width, 17, "Do not match atoms with known and");
  o.CheckAtomUnspecified->SetChecked(true);
  // Second line of the CheckAtomUnspecified caption; code that enables or disables that box has to
  // treat this label the same way.
  o.Label5 = Place<TLabel>(Form, group, "Label5", left + 18, top + 17, width - 18, 13, "unknown stereoconfigurations (&7)");
  o.CheckDoubleBonds = Place<TCheckBox>(Form, group, "CheckDoubleBonds", left, top + 34, width, 17,
                                        "Compare acyclic double bonds (&8)");
  o.CheckStereorelative = Place<TCheckBox>(Form, group, "CheckStereorelative", left, top + 54, width, 17,
                                           "Relative stereoconfiguration (&9)");
  o.CheckStereorelative->SetChecked(true);
  return o;
}

}  // namespace twobase
