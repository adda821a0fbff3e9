/*
 * Gives the form's link button, link page, settings holder, delimited-line grid and OLE container
 * their behaviour, and registers published properties so that content can be set by name. A string
 * setter ends in FURL, in FLines or in FStream, and painting or clicking reads it from there. The
 * grid refills itself whenever its lines change, so its cells are derived and the lines are the
 * source. RegisterFormsPublishedClasses has to run before anything looks these classes up by name.
 */
#include "forms/ui/staticcontrols.h"

#include "forms/ui/olefield.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/publishedprops.h"

TLinkButton::TLinkButton(TComponent* AOwner) : TButton(AOwner) {
  OnClick = [this](TObject* Sender) { OpenLink(Sender); };
}

// The opener tells the user itself why an address it refuses does not open.
void TLinkButton::OpenLink(TObject*) {
  if (!FURL.empty()) OpenURL(FURL);
}

TLinkPage::TLinkPage(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 100, 50);
  SetColor(clWindow);
}

void TLinkPage::SetURL(const AnsiString& value) {
  FURL = value;
  // Paint draws the address itself, so a new one shows only after a repaint.
  Invalidate();
}

void TLinkPage::Click() {
  TCustomControl::Click();
  if (!FURL.empty()) OpenURL(FURL);
}

void TLinkPage::Paint() {
  TCanvas* c = Canvas();
  c->Brush()->SetColor(Color());
  c->Pen()->SetColor(clBtnShadow);
  c->Rectangle(ClientRect());
  if (FURL.empty()) return;
  const TRect client = ClientRect();
  TRect r{client.Left + 4, client.Top + 4, client.Right - 4, client.Bottom - 4};
  // A clear brush keeps the text from painting its own background. The solid style is put back at
  // the end because the next Paint fills its rectangle with this same brush and sets only the
  // colour.
  c->Brush()->SetStyle(bsClear);
  c->Font()->SetColor(clHotLight);
  c->Font()->SetStyle({fsUnderline});
  // DT_NOPREFIX matters for addresses: without it the "&" in "?a=1&b=2" would be taken as an
  // underline mark and vanish.
  DrawText(c->Handle(), FURL, r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  c->Brush()->SetStyle(bsSolid);
}

TDummyControl::TDummyControl(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetVisible(false);
}

TPropStringGrid::TPropStringGrid(TComponent* AOwner) : TStringGrid(AOwner) {
  FLines.Add("Use | sign for column separator in a ANSIString. Delete this help line!");
  // Connected only now, so that the help line does not fill the grid.
  FLines.OnChange = [this](TObject*) { FillFromLines(); };
}

// Works in two passes: the first finds the widest line, the second writes the cells. The lines
// "a|b" and "c|d|e" give two rows and three columns, with the last cell of the first row
// unwritten.
void TPropStringGrid::FillFromLines() {
  for (int32_t r = 0; r < RowCount(); ++r)
    for (int32_t c = 0; c < ColCount(); ++c) SetCells(c, r, "");
  int32_t columns = 0;
  for (int32_t i = 0; i < FLines.Count(); ++i) {
    const AnsiString& line = FLines.Strings(i);
    int32_t fields = 1;
    for (char ch : line) fields += ch == '|';
    columns = std::max(columns, fields);
  }
  // The grid never gets fewer rows or columns than its fixed ones, even when there are no lines at
  // all.
  SetRowCount(std::max(FLines.Count(), FixedRows()));
  SetColCount(std::max(columns, FixedCols()));
  for (int32_t r = 0; r < FLines.Count(); ++r) {
    AnsiString rest = FLines.Strings(r);
    for (int32_t c = 0; !rest.empty(); ++c) {
      size_t bar = rest.find('|');
      // Without a further bar, find gives npos and substr takes the whole rest, which ends the
      // loop. For "|b" the first cell is set to "" and the second to "b".
      SetCells(c, r, rest.substr(0, bar));
      rest = bar == AnsiString::npos ? AnsiString() : rest.substr(bar + 1);
    }
  }
}

TPropOLEContainer::TPropOLEContainer(TComponent* AOwner) : TOleContainer(AOwner) {}

// Bytes 8 to 11 are read as a length, lowest byte first, and must equal the size less 12. A
// 20-byte stream with 8 there gives its last 8 bytes; with any other number it is returned whole.
// The size test comes first so that neither the indexing nor the subtraction runs out of range.
std::string TPropOLEContainer::ObjectData() const {
  if (FStream.size() < 12) return FStream;
  uint32_t n = 0;
  for (size_t i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<uint8_t>(FStream[8 + i])) << (8 * i);
  return n == FStream.size() - 12 ? FStream.substr(12) : FStream;
}

void TPropOLEContainer::Paint() {
  // Embedded objects are never run here: the container notes that its object was met and shows
  // what it is.
  FIsLoaded = true;
  TOleContainer::Paint();
  PaintOlePlaceholder(Canvas(), ClientRect(), OlePlaceholderText(ObjectData()));
}

namespace {

using namespace published;

// The OLE object's bytes: a 32-bit length, then the bytes; written only for a non-empty object.
TPublishedProperty OLEStreamProperty() {
  TPublishedProperty p;
  p.Name = "OLEStreamProp";
  p.TypeName = "TOLEStream";
  p.Always = true;
  p.Stored = [](TObject* o) { return !As<TPropOLEContainer>(o)->OLEStream().empty(); };
  p.Get = [](TObject* o) {
    const AnsiString& bytes = As<TPropOLEContainer>(o)->OLEStream();
    auto n = static_cast<uint32_t>(bytes.size());
    AnsiString data;
    // The lowest byte goes first whatever the machine's byte order: 300 bytes are announced as 2C
    // 01 00 00. Set reads it back the same way.
    for (int i = 0; i < 4; ++i) data += static_cast<char>((n >> (8 * i)) & 0xFF);
    return TTextValue::Binary(data + bytes);
  };
  p.Set = [](TObject* o, const TTextValue& v) {
    if (v.Kind != TTextValue::vkBinary || v.Str.size() < 4) return false;
    int32_t n = 0;
    for (int i = 0; i < 4; ++i)
      n |= static_cast<int32_t>(static_cast<unsigned char>(v.Str[static_cast<size_t>(i)]) << (8 * i));
    // A length beyond the bytes present is refused and the container keeps what it had. Bytes
    // after the announced length are dropped: 10 bytes announcing 4 give bytes 4 to 7.
    if (n < 0 || static_cast<size_t>(n) > v.Str.size() - 4) return false;
    As<TPropOLEContainer>(o)->SetOLEStream(v.Str.substr(4, static_cast<size_t>(n)));
    return true;
  };
  return p;
}

TPublishedProperty URLProperty(std::function<AnsiString(TObject*)> get,
                               std::function<void(TObject*, const AnsiString&)> set) {
  return String("URL", std::move(get), std::move(set));
}

template <class C>
void Register(const char* name, const char* parent, std::vector<TPublishedProperty> properties) {
  // The parent is looked up at this moment, so it must be registered before its child.
  RegisterPublishedClass(std::make_unique<TPublishedClass>(
      name, FindPublishedClass(parent), InstanceOf<C>(), [] { return std::make_unique<C>(nullptr); },
      std::move(properties)));
}

}  // namespace

void RegisterFormsPublishedClasses() {
  // The static's initializer runs once, so later calls do nothing. The platform's classes come
  // first because the ones below name them as parents.
  static const bool done = [] {
    RegisterPlatformPublishedClasses();
    Register<TLinkButton>(
        "TLinkButton", "TButton",
        {URLProperty([](TObject* o) { return As<TLinkButton>(o)->URL(); },
                     [](TObject* o, const AnsiString& v) { As<TLinkButton>(o)->SetURL(v); })});
    // TLinkPage has no registration of its own here; its settings are published through this
    // class.
    Register<TDummyControl>(
        "TDummyControl", "TControl",
        {URLProperty([](TObject* o) { return As<TDummyControl>(o)->URL(); },
                     [](TObject* o, const AnsiString& v) { As<TDummyControl>(o)->SetURL(v); }),
         Common("ShowHint")});
    Register<TPropStringGrid>(
        "TPropStringGrid", "TStringGrid",
        {Object("DelimitedLines", StringsClass(),
                [](TObject* o) { return As<TPropStringGrid>(o)->DelimitedLines(); }),
         Integer(
             "NFixedCols", [](TObject* o) { return As<TPropStringGrid>(o)->NFixedCols(); },
             [](TObject* o, int64_t v) { As<TPropStringGrid>(o)->SetNFixedCols(static_cast<int32_t>(v)); }, 0,
             10000),
         Integer(
             "NFixedRows", [](TObject* o) { return As<TPropStringGrid>(o)->NFixedRows(); },
             [](TObject* o, int64_t v) { As<TPropStringGrid>(o)->SetNFixedRows(static_cast<int32_t>(v)); }, 0,
             1000000)});
    Register<TPropOLEContainer>("TPropOLEContainer", "TOleContainer", {OLEStreamProperty()});
    return true;
  }();
  (void)done;
}
