// The web resources of identifier fields: which entry a field name gives, the address of each
// entry with its default scheme and host, a changed host, and identifiers percent-encoded as
// Python's urllib does.
#include "forms/webresources.h"

#include <gtest/gtest.h>

#include <string>

#include "core/websearch.h"
#include "platform/rtl/process.h"
#include "platform/rtl/settings.h"

namespace {

// Name becomes part of the generated test name, where GoogleTest takes letters, digits and
// underscores and refuses duplicates, so the text with its spaces has to stand apart in Field.
struct TNameCase {
  const char* Name;
  const char* Field;
  int32_t Entry;
};

class WebResourceNames : public testing::TestWithParam<TNameCase> {};

// Lower entries win and a word may sit inside a longer one: "Cascade InChIKey" gives 1, because it
// holds "cas", although "InChIKey of parent" gives 2. A name that fits no entry gives 0.
TEST_P(WebResourceNames, GiveTheFirstEntryWhoseWordsTheyAllHold) {
  EXPECT_EQ(WebResourceForField(GetParam().Field), GetParam().Entry);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WebResourceNames,
    testing::Values(TNameCase{"InChIKeyOfParent", "InChIKey of parent", 2},
                    TNameCase{"InChIAlone", "InChI", 0}, TNameCase{"CascadeInChIKey", "Cascade InChIKey", 1},
                    TNameCase{"PubChemCID", "PubChem CID", 3}, TNameCase{"DrugClass", "Drug class", 6},
                    TNameCase{"LowerCaseChebi", "chebi id", 4}, TNameCase{"CasNumber", "CAS number", 1},
                    TNameCase{"Emolecules", "eMolecules ID", 5}, TNameCase{"Zinc", "ZINC ID", 7},
                    TNameCase{"MeltingPoint", "Melting point", 0}),
    [](const testing::TestParamInfo<TNameCase>& p) { return p.param.Name; });

// Asking for an address writes settings, so the key is deleted on both sides of each test;
// otherwise a changed host would pass into the next test or the next run.
class WebResourceAddresses : public testing::Test {
 protected:
  void SetUp() override { TRegistry(KEY_ALL_ACCESS).DeleteKey(WebSearchKey); }
  void TearDown() override { TRegistry(KEY_ALL_ACCESS).DeleteKey(WebSearchKey); }
};

TEST_F(WebResourceAddresses, EachEntryHasItsDefaultSchemeAndHostAndASettingChangesIt) {
  EXPECT_EQ(WebResourceURLTemplate(1), "https://www.google.com/search?q=\"%s\" cas formula");
  EXPECT_EQ(WebResourceURLTemplate(2), "https://www.google.com/search?q=\"%s\"");
  EXPECT_EQ(WebResourceURLTemplate(3), "https://pubchem.ncbi.nlm.nih.gov/compound/%s");
  EXPECT_EQ(WebResourceURLTemplate(4), "http://www.ebi.ac.uk/chebi/searchId.do;?chebiId=CHEBI:%s");
  EXPECT_EQ(WebResourceURLTemplate(5), "https://www.emolecules.com/cgi-bin/more?vid=%s");
  EXPECT_EQ(WebResourceURLTemplate(6), "http://go.drugbank.com/drugs/%s");
  EXPECT_EQ(WebResourceURLTemplate(7), "http://zinc.docking.org/substance/%s");
  // Entries run from 1 to 7; the numbers just outside give an empty template.
  EXPECT_EQ(WebResourceURLTemplate(0), "");
  EXPECT_EQ(WebResourceURLTemplate(8), "");
  {
    TRegistry settings;
    // With true the key is created when missing, so opening it proves nothing; reading Host3 below
    // shows that the calls above stored the defaults.
    ASSERT_TRUE(settings.OpenKey(WebSearchKey, true));
    // The defaults were written on first use, where the user can change them.
    EXPECT_EQ(settings.ReadString("Host3"), "pubchem.ncbi.nlm.nih.gov");
    settings.WriteString("Scheme3", "http");
    settings.WriteString("Host3", "mirror.example.org");
    // Entry 2 and the fallback search take scheme and host together from Address, while entry 3
    // has them in two values. The path after the host stays as it was.
    settings.WriteString("Address", "https://search.example.org");
  }
  EXPECT_EQ(WebResourceURL(3, "2244"), "http://mirror.example.org/compound/2244");
  EXPECT_EQ(WebResourceURL(2, "KEY"), "https://search.example.org/search?q=\"KEY\"");
  EXPECT_EQ(WebSearchFallbackURL("A B"),
            "https://search.example.org#newwindow=1&output=search&sclient=psy-ab&q=A%20B&oq=A%20B");
}

// Python gives the expected text. With safe='' the slash is encoded too: space becomes %20, the
// quote %22, & %26, ' %27, / %2F and % %25, while hyphens stay.
TEST_F(WebResourceAddresses, AnIdentifierIsEncodedAsPythonQuotesIt) {
  const std::string identifier = "50-00-0 \"formaldehyde\" & 'methanal'/100%";
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  // The empty end keeps a newline out of Output, which is compared as it stands.
  options.Arguments = {
      "-c", "import sys, urllib.parse; print(urllib.parse.quote(sys.argv[1], safe=''), end='')", identifier};
  options.CaptureOutput = true;
  const TProcessResult quoted = RunProcess(options);
  ASSERT_EQ(quoted.ExitCode, 0);
  EXPECT_EQ(WebResourceURL(6, identifier), "http://go.drugbank.com/drugs/" + quoted.Output);
  // The template's own quotes stay plain; those within the identifier are encoded.
  EXPECT_EQ(WebResourceURL(1, identifier),
            "https://www.google.com/search?q=\"" + quoted.Output + "\" cas formula");
}

}  // namespace
