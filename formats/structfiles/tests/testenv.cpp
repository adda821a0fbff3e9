// Every test here runs with the drawing layer's real services and the structure window double
// registered, as the program registers the real window at start-up.
#include "formats/structfiles/tests/testenv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "drawing/layerservices.h"
#include "formats/molfiletext.h"
#include "formats/structfiles/structrecords.h"

namespace structtest {

// The columns are fixed by the molfile format, so edits must keep the spacing, and the counts line
// must match the atom and bond lines. Tests elsewhere rely on the 3 atoms and on the LF line ends,
// which differ from the CRLF that record saves write.
const char* const EthanolMolfile =
    "ethanol\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.5981    0.0000    0.5000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0\n  2  3  1  0\nM  END\n";

// N+ with a 13C methyl, O- on a carbon, and a radical carbon.
const char* const IonsMolfile =
    "ions\n  test\n\n  7  6  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    0.7500    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.5981    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    3.8971    0.7500    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    2.2500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990   -0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990   -2.2500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0\n  2  3  1  0\n  3  4  1  0\n  2  5  1  0\n  2  6  1  0\n  6  7  1  0\n"
    "M  CHG  2   2   1   4  -1\nM  ISO  1   1  13\nM  RAD  1   7   2\nM  END\n";

// A stereocentre drawn with a wedge and a hashed wedge, and an either bond.
const char* const WedgesMolfile =
    "wedges\n  test\n\n  6  5  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    0.7500    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    0.0000   -1.5000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.5981    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -2.5981    0.0000    0.0000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0\n  1  3  1  1\n  1  4  1  0\n  3  5  1  0\n  2  6  1  4\nM  END\n";

// A failed read marks the running test as failed but still returns the molecule, so callers get no
// null pointer. ASSERT_TRUE could not be used here, as it needs a function that returns void.
std::unique_ptr<TEditedMolecule> FromMolfile(const std::string& text) {
  auto m = std::make_unique<TEditedMolecule>();
  EXPECT_TRUE(MolfileToStructure(m.get(), text, nullptr));
  return m;
}

// Created at the first call and then shared by every test in the process. Molecule and Calls
// therefore carry over from test to test, and a test that checks the log clears it first.
TWindowDouble& Window() {
  static TWindowDouble window;
  return window;
}

// Binary mode keeps CR and LF as they are in the file, which the byte comparisons need. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace structtest

namespace {

// Runs once, before the first test, and not again for each one.
class TStructFilesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterDrawingLayerServices();
    TStructureRecordTarget target;
    // The owner argument is ignored, so tests can pass a null one and still reach the shared
    // window's molecule.
    target.Molecule = [](TObject*) { return &structtest::Window().Molecule; };
    // Only logs the call, for example "load three.sdf 1" for that name and number 1, and leaves
    // the molecule alone. Tests compare these strings exactly, so the wording and the blanks
    // matter.
    target.LoadStructure = [](TObject*, const AnsiString& name, int number) {
      structtest::Window().Calls.push_back("load " + name + " " + std::to_string(number));
      return true;
    };
    target.SaveStructure = [](TObject*, const AnsiString& name, const AnsiString& format) {
      structtest::Window().Calls.push_back("save " + name + " " + format);
      return true;
    };
    RegisterStructureRecordTarget(target);
  }
};

// The initialiser runs before main, so the environment is known by the time the tests start.
// GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] const ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new TStructFilesEnvironment);

}  // namespace
