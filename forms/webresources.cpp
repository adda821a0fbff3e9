#include "forms/webresources.h"

#include <array>

#include "core/websearch.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/sysutils.h"

namespace {

struct TWebResource {
  std::array<const char*, 3> Keys;  // upper case; "" for no condition
  const char* Scheme;               // for the entries with a host of their own
  const char* Host;
  const char* Path;  // path and query, one "%s"
};

// Entries 1 and 2 use the search engine's address; the others their own scheme and host.
constexpr std::array<TWebResource, WebResourceCount> Resources = {{
    {{"CAS", "", ""}, "", "", "/search?q=\"%s\" cas formula"},
    {{"INCHI", "KEY", ""}, "", "", "/search?q=\"%s\""},
    {{"PUBCHEM", "ID", ""}, "https", "pubchem.ncbi.nlm.nih.gov", "/compound/%s"},
    {{"CHEBI", "", ""}, "http", "www.ebi.ac.uk", "/chebi/searchId.do;?chebiId=CHEBI:%s"},
    {{"EMOLECULES", "", ""}, "https", "www.emolecules.com", "/cgi-bin/more?vid=%s"},
    {{"DRUG", "", ""}, "http", "go.drugbank.com", "/drugs/%s"},
    {{"ZINC", "", ""}, "http", "zinc.docking.org", "/substance/%s"},
}};

// A setting of the web search key; a missing value is written with its default first.
AnsiString Setting(const AnsiString& Name, const char* Default) {
  try {
    TRegistry registry;
    if (registry.OpenKey(WebSearchKey, true)) {
      if (registry.ValueExists(Name)) return registry.ReadString(Name);
      registry.WriteString(Name, Default);
    }
  } catch (const Exception&) {
    // A settings store that cannot be read or written leaves the default in force.
  }
  return Default;
}

// Template with Value in place of its first "%s".
AnsiString Filled(AnsiString Template, const AnsiString& Value) {
  if (const size_t at = Template.find("%s"); at != AnsiString::npos) Template.replace(at, 2, Value);
  return Template;
}

}  // namespace

int32_t WebResourceForField(const AnsiString& FieldName) {
  const AnsiString name = AnsiUpperCase(FieldName);
  for (size_t i = 0; i < Resources.size(); ++i) {
    bool all = true;
    for (const char* key : Resources[i].Keys)
      if (*key && name.find(key) == AnsiString::npos) all = false;
    if (all) return static_cast<int32_t>(i) + 1;
  }
  return 0;
}

AnsiString WebResourceURLTemplate(int32_t Index) {
  if (Index < 1 || Index > WebResourceCount) return "";
  const TWebResource& r = Resources[static_cast<size_t>(Index - 1)];
  if (!*r.Host) return WebSearchAddress() + r.Path;
  const AnsiString number = IntToStr(Index);
  return Setting("Scheme" + number, r.Scheme) + "://" + Setting("Host" + number, r.Host) + r.Path;
}

AnsiString WebResourceURL(int32_t Index, const AnsiString& Identifier) {
  const AnsiString pattern = WebResourceURLTemplate(Index);
  return pattern.empty() ? pattern : Filled(pattern, PercentEncode(Identifier));
}

AnsiString WebSearchFallbackURL(const AnsiString& Query) {
  const AnsiString encoded = PercentEncode(Query);
  return Filled(Filled(WebSearchAddress() + WebSearchQuery, encoded), encoded);
}
