// Writes the glossary's data set from a folder of CML files, each a named structure (Debian's
// chemical-structures-data): the word pieces "comp.dat", one structure set "glos1." with its name
// offsets and name bytes, and the index "gloss.inx". Explicit hydrogens that the molecule model
// derives are left out and every structure is laid out in 2D by the program's own layout.
// Usage: zarn_makeglossary CML_FOLDER OUTPUT_FOLDER/
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "drawing/generatecoordinates.h"
#include "drawing/layerservices.h"
#include "formats/molfiletext.h"
#include "glossary/glossmolecule.h"
#include "glossary/glossnames.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"

namespace {

// Record scales the average bond to this length. Coordinates are stored in 16 bits, which leaves
// room for about 1,092 bond lengths on either side of the centre.
constexpr double BondLength = 30;  // of the stored coordinates

// Id is the key by which bonds name their atoms. A charge or isotope of 0 also stands for an
// attribute that is absent.
struct TCmlAtom {
  std::string Id, Element;
  int Charge = 0, Isotope = 0;
};
struct TCmlBond {
  std::string A1, A2;
  int Order = 1;
};
struct TCmlStructure {
  std::string Name;
  std::vector<TCmlAtom> Atoms;
  std::vector<TCmlBond> Bonds;
};

// xmlGetProp hands over a copy that must be freed with xmlFree. An absent attribute comes back as
// "", the same as an empty one, and callers take that as "keep the default".
std::string Attribute(xmlNode* Node, const char* Name) {
  xmlChar* value = xmlGetProp(Node, reinterpret_cast<const xmlChar*>(Name));
  std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// Walks the siblings and goes down into each element, so atoms and bonds are found at any depth
// and kept in document order. The first name with text wins; an empty one leaves the place open
// for the next.
void Collect(xmlNode* Node, TCmlStructure& S) {
  for (xmlNode* n = Node; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    const std::string tag = reinterpret_cast<const char*>(n->name);
    if (tag == "name" && S.Name.empty()) {
      xmlChar* text = xmlNodeGetContent(n);
      S.Name = text ? reinterpret_cast<const char*>(text) : "";
      xmlFree(text);
    } else if (tag == "atom") {
      TCmlAtom a{Attribute(n, "id"), Attribute(n, "elementType")};
      if (const std::string q = Attribute(n, "formalCharge"); !q.empty()) a.Charge = std::stoi(q);
      if (const std::string m = Attribute(n, "isotopeNumber"); !m.empty()) a.Isotope = std::stoi(m);
      S.Atoms.push_back(a);
    } else if (tag == "bond") {
      // "a1 a2" has its blank at 2, giving "a1" and "a2". A bond without an order counts as
      // single.
      const std::string refs = Attribute(n, "atomRefs2");
      const size_t blank = refs.find(' ');
      const std::string order = Attribute(n, "order");
      S.Bonds.push_back(
          {refs.substr(0, blank), refs.substr(blank + 1), order.empty() ? 1 : std::stoi(order)});
    }
    Collect(n->children, S);
  }
}

// Fails on a file that does not parse and on one without a name or atoms. S holds copies of all
// text, so the document can be freed here. The parser may not use the network and prints nothing,
// as main reports the file.
bool ReadCml(const std::string& FileName, TCmlStructure& S) {
  xmlDoc* doc =
      xmlReadFile(FileName.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!doc) return false;
  Collect(xmlDocGetRootElement(doc), S);
  xmlFreeDoc(doc);
  return !S.Name.empty() && !S.Atoms.empty();
}

// A few files leave charges out: an uncharged nitrogen with four bonds (nitro groups, an iminium)
// is N+, and the singly bonded oxygen of such a nitrogen that has no other neighbour is O-.
void PutMissingCharges(TCmlStructure& S) {
  // Sums of bond orders, with the explicit hydrogens still counted. A nitro nitrogen written
  // C-N(=O)-O has 1 + 2 + 1 = 4; one written with two double bonds has 5 and is left alone.
  std::map<std::string, int> valence;
  std::map<std::string, std::vector<std::pair<std::string, int>>> bonds;
  for (const TCmlBond& b : S.Bonds) {
    valence[b.A1] += b.Order;
    valence[b.A2] += b.Order;
    bonds[b.A1].push_back({b.A2, b.Order});
    bonds[b.A2].push_back({b.A1, b.Order});
  }
  // Points into S.Atoms, so no atom may be added while the map is in use.
  std::map<std::string, TCmlAtom*> byId;
  for (TCmlAtom& a : S.Atoms) byId[a.Id] = &a;
  for (TCmlAtom& n : S.Atoms) {
    if (n.Element != "N" || n.Charge != 0 || valence[n.Id] != 4) continue;
    n.Charge = 1;
    for (const auto& [id, order] : bonds[n.Id])
      if (TCmlAtom* o = byId[id];
          o && o->Element == "O" && o->Charge == 0 && order == 1 && bonds[id].size() == 1) {
        o->Charge = -1;
        // One oxygen balances one nitrogen, so the search ends here. An iminium has no such oxygen
        // and keeps its net charge of +1.
        break;
      }
  }
}

// The heavy-atom molfile of a structure: a hydrogen with one neighbour that is no hydrogen, and
// with no charge and no isotope, is left to the model's implicit hydrogens.
std::string Molfile(const TCmlStructure& S) {
  std::map<std::string, int> neighbours, heavyNeighbours;
  std::map<std::string, const TCmlAtom*> byId;
  for (const TCmlAtom& a : S.Atoms) byId[a.Id] = &a;
  // Looking up an unknown id puts a null pointer in the map, hence the tests before each use.
  for (const TCmlBond& b : S.Bonds) {
    ++neighbours[b.A1];
    ++neighbours[b.A2];
    if (byId[b.A2] && byId[b.A2]->Element != "H") ++heavyNeighbours[b.A1];
    if (byId[b.A1] && byId[b.A1]->Element != "H") ++heavyNeighbours[b.A2];
  }
  // The second count keeps molecular hydrogen: each H has one neighbour, but none that is heavy,
  // so both atoms stay. A bridging H has two neighbours and stays too.
  auto implicit = [&](const TCmlAtom& a) {
    return a.Element == "H" && a.Charge == 0 && a.Isotope == 0 && neighbours[a.Id] == 1 &&
           heavyNeighbours[a.Id] == 1;
  };
  // Molfile atoms are numbered from 1 in the order written, so the number is the size of the list
  // after the atom is added.
  std::map<std::string, int> number;
  std::vector<const TCmlAtom*> kept;
  for (const TCmlAtom& a : S.Atoms)
    if (!implicit(a)) {
      kept.push_back(&a);
      number[a.Id] = static_cast<int>(kept.size());
    }
  std::vector<const TCmlBond*> bonds;
  // Drops the bonds of the hydrogens left out. count is used because number[...] would add the
  // missing id with number 0.
  for (const TCmlBond& b : S.Bonds)
    if (number.count(b.A1) && number.count(b.A2)) bonds.push_back(&b);
  char line[128];
  std::string text = S.Name + "\n  zarn\n\n";
  std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", kept.size(), bonds.size());
  text += line;
  for (const TCmlAtom* a : kept) {
    // Charges in the atom block's codes; the layout gives the coordinates.
    const int code = a->Charge == 0 ? 0 : 4 - a->Charge;
    // Codes 1 to 7 stand for charges +3 to -3: +1 gives 3 and -1 gives 5. Zero is handled apart
    // because 4 - 0 = 4 is the format's code for a radical. The fields are of fixed width, so the
    // spacing matters.
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0\n", 0.0, 0.0,
                  0.0, a->Element.c_str(), code >= 1 && code <= 7 ? code : 0);
    text += line;
  }
  for (const TCmlBond* b : bonds) {
    std::snprintf(line, sizeof line, "%3d%3d%3d  0  0  0  0\n", number[b->A1], number[b->A2], b->Order);
    text += line;
  }
  return text + "M  END\n";
}

// The record of a laid-out molecule, its coordinates scaled to the stored bond length.
std::string Record(TSimpleMolecule& M) {
  const uint32_t n = M.FAtom->NAtoms(), m = M.FBond->NBonds();
  // An empty molecule is its atom count alone, with no bond count after it.
  if (n == 0) return std::string(1, '\0');
  if (n > 255 || m > 255) throw std::runtime_error("more than 255 atoms or bonds");
  const double average = M.AverageBondLength();
  // An average bond of 1.5 gives a scale of 20. A single atom has no bonds to measure and keeps
  // the scale 1.
  const double scale = average > 0 ? BondLength / average : 1;
  double cx = 0, cy = 0;
  for (uint32_t i = 1; i <= n; ++i) {
    cx += M.FAtom->RX(i);
    cy += M.FAtom->RY(i);
  }
  // Taking the centre off puts the structure around 0, so both signs of the 16-bit range are used.
  cx /= n;
  cy /= n;
  std::string s{static_cast<char>(n), static_cast<char>(m)};
  for (uint32_t i = 1; i <= n; ++i) {
    const TSingleAtom a = M.FAtom->Data(i);
    const auto x = static_cast<int16_t>(std::lround((a.RX - cx) * scale));
    const auto y = static_cast<int16_t>(std::lround((a.RY - cy) * scale));
    const char b[8] = {static_cast<char>(a.NA),
                       static_cast<char>(a.NV),
                       static_cast<char>(PackGlossaryCharge(a.NC, a.AStereo)),
                       static_cast<char>(a.IZ),
                       static_cast<char>(x & 0xFF),
                       static_cast<char>(x >> 8 & 0xFF),
                       static_cast<char>(y & 0xFF),
                       static_cast<char>(y >> 8 & 0xFF)};
    s.append(b, 8);
  }
  for (uint32_t i = 1; i <= m; ++i) {
    const TSingleBond b = M.FBond->Data(i);
    // Type and descriptor share a byte as charge and descriptor do: a triple bond with descriptor
    // 2 is 3 + 2 x 25 = 53.
    s += static_cast<char>(b.TB + 25 * b.BStereo);
    s += static_cast<char>(b.AT[0]);
    s += static_cast<char>(b.AT[1]);
    s += static_cast<char>(b.DB);
  }
  // The labels follow all the bonds, so the atoms need a second pass. Each takes six bytes, a
  // length and up to five characters padded with zeros: "C" is 1, 'C' and four zeros.
  for (uint32_t i = 1; i <= n; ++i) {
    const TSingleAtom a = M.FAtom->Data(i);
    std::string label(6, '\0');
    const AnsiString text = a.ANum.Str().substr(0, 5);
    label[0] = static_cast<char>(text.size());
    label.replace(1, text.size(), text);
    s += label;
  }
  return s;
}

// The word pieces: every character of the names, then the substrings of two to ten characters
// that save the most bytes, up to 255 pieces.
std::vector<std::string> Pieces(const std::vector<std::string>& Names) {
  // The single characters come first and must all be there: Encode relies on finding a piece of at
  // least one character at each place, or it would not move on.
  std::vector<std::string> pieces;
  std::map<std::string, long> saving;
  for (const std::string& name : Names)
    for (size_t i = 0; i < name.size(); ++i) {
      const std::string one = name.substr(i, 1);
      if (std::find(pieces.begin(), pieces.end(), one) == pieces.end()) pieces.push_back(one);
      // An occurrence of len characters becomes one byte and saves len - 1, so a six-letter piece
      // found 40 times counts 200. Overlapping occurrences are all counted, which makes this a
      // ranking and not the exact gain.
      for (size_t len = 2; len <= 10 && i + len <= name.size(); ++len)
        saving[name.substr(i, len)] += long(len) - 1;
    }
  std::sort(pieces.begin(), pieces.end());
  std::vector<std::pair<long, std::string>> ranked;
  // Negated so that an ascending sort puts the largest saving first; equal savings go by text,
  // which keeps the result the same from run to run.
  for (const auto& [text, save] : saving) ranked.push_back({-save, text});
  std::sort(ranked.begin(), ranked.end());
  // A name byte can number 255 pieces, as 0 is read as an empty piece.
  for (size_t k = 0; k < ranked.size() && pieces.size() < 255; ++k) pieces.push_back(ranked[k].second);
  return pieces;
}

// The name as piece numbers, the longest piece first at each place.
std::string Encode(const std::string& Name, const std::vector<std::string>& Pieces) {
  std::string bytes;
  for (size_t i = 0; i < Name.size();) {
    size_t best = 0, bestLength = 0;
    for (size_t k = 0; k < Pieces.size(); ++k)
      if (Pieces[k].size() > bestLength && Name.compare(i, Pieces[k].size(), Pieces[k]) == 0) {
        best = k;
        bestLength = Pieces[k].size();
      }
    // Piece numbers count from 1 in the order of the lines of comp.dat, so the pieces must be
    // written in this same order.
    bytes += static_cast<char>(best + 1);
    i += bestLength;
  }
  return bytes;
}

void Write(const std::string& FileName, const std::string& Bytes) {
  std::ofstream out(FileName, std::ios::binary);
  out << Bytes;
  // Flushing before the test brings out errors that would otherwise appear only when the stream
  // closes, where they would be lost.
  if (!out.flush()) throw std::runtime_error("cannot write " + FileName);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zarn_makeglossary CML_FOLDER OUTPUT_FOLDER/\n");
    return 2;
  }
  RegisterModuleStringTable(&ProgramStringTable());
  RegisterDrawingLayerServices();
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[1]))
    if (entry.is_regular_file() && entry.path().extension() == ".cml") files.push_back(entry.path().string());
  // Directory order is unspecified; sorting makes the files come out the same on each run.
  std::sort(files.begin(), files.end());
  std::vector<std::string> names, records;
  for (const std::string& file : files) {
    TCmlStructure s;
    TSimpleMolecule m;
    if (!ReadCml(file, s)) {
      std::fprintf(stderr, "zarn_makeglossary: cannot read %s\n", file.c_str());
      return 1;
    }
    PutMissingCharges(s);
    if (!MolfileToStructure(&m, Molfile(s), nullptr)) {
      std::fprintf(stderr, "zarn_makeglossary: cannot take the structure of %s\n", file.c_str());
      return 1;
    }
    if (m.FAtom->NAtoms() > 1) GenerateCoordinates(m);
    // Names and records stay in step: entry k of one belongs to entry k of the other.
    names.push_back(s.Name);
    records.push_back(Record(m));
  }
  const std::vector<std::string> pieces = Pieces(names);
  std::string comp, offsets, bytes, structures;
  for (const std::string& piece : pieces) comp += piece + "\r\n";
  auto offset = [&offsets](size_t value) {
    offsets += static_cast<char>(value & 0xFF);
    offsets += static_cast<char>(value >> 8 & 0xFF);
  };
  // Names of 4 and 3 bytes give the offsets 1, 5 and 8: each is the start of a name counted from
  // 1, and the last closes the final name.
  offset(1);
  for (size_t k = 0; k < names.size(); ++k) {
    bytes += Encode(names[k], pieces);
    offset(bytes.size() + 1);
    structures += records[k];
  }
  // There is one offset more than there are names, so their number must stay below the limit. The
  // test comes before the first write, so a refusal leaves the output folder as it was.
  if (names.size() >= GlossaryMaxOffsets || bytes.size() > GlossaryMaxNameBytes) {
    std::fprintf(stderr, "zarn_makeglossary: the names need more than one set\n");
    return 1;
  }
  // The parts are simply joined, so the argument needs its trailing slash, and the folder must
  // already exist.
  const std::string folder = argv[2];
  Write(folder + "comp.dat", comp);
  Write(folder + "glos1.an", offsets);
  Write(folder + "glos1.nam", bytes);
  Write(folder + "glos1.str", structures);
  TStringList fileList, list;
  // Reads the four files just written back through the program's own loader, so the index holds
  // what the program will see. A record it rejects would end the set early, and the count compared
  // at the end would then give exit code 1.
  RebuildGlossaryNames(folder, fileList, list);
  std::filesystem::remove(folder + "gloss.inx");
  WriteGlossaryIndex(folder, fileList, list);
  std::printf("zarn_makeglossary: %zu names, %zu name bytes, %zu structure bytes\n", names.size(),
              bytes.size(), structures.size());
  return list.Count() == static_cast<int32_t>(names.size()) ? 0 : 1;
}
