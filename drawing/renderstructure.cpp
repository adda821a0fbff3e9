// Drawing a structure in the manner of a query it contains: side groups at matched chain bonds
// put on the query's sides, the structure mirrored when that fits the query better, and turned so
// that its matched part lies as the query is drawn.

#include <cmath>
#include <vector>

#include "drawing/editedmolecule.h"
#include "drawing/overlaps.h"
#include "platform/rtl/exception.h"

namespace {

struct TAlignment {
  double MeanSin = 0, MeanCos = 1, Deviation = 0;
  int Pairs = 0;
};

// How the structure atoms Image[q] lie about their centroid against the query atoms q about
// theirs: mean sine and cosine of the angles between the unit directions, and the sample
// standard deviation of the cosines.
TAlignment Measure(const TSimpleMolecule& Query, const TSimpleMolecule& S,
                   const std::vector<uint16_t>& Image) {
  double qx = 0, qy = 0, sx = 0, sy = 0;
  int n = 0;
  for (uint32_t q = 1; q < Image.size(); ++q) {
    if (Image[q] == 0) continue;
    qx += Query.FAtom->RX(q);
    qy += Query.FAtom->RY(q);
    sx += S.FAtom->RX(Image[q]);
    sy += S.FAtom->RY(Image[q]);
    ++n;
  }
  TAlignment a;
  if (n == 0) return a;
  qx /= n;
  qy /= n;
  sx /= n;
  sy /= n;
  std::vector<double> cosines;
  double sines = 0;
  for (uint32_t q = 1; q < Image.size(); ++q) {
    if (Image[q] == 0) continue;
    const double ux = Query.FAtom->RX(q) - qx, uy = Query.FAtom->RY(q) - qy;
    const double vx = S.FAtom->RX(Image[q]) - sx, vy = S.FAtom->RY(Image[q]) - sy;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu <= 0.001 || lv <= 0.001) continue;
    cosines.push_back((ux * vx + uy * vy) / (lu * lv));
    sines += (ux * vy - vx * uy) / (lu * lv);
  }
  a.Pairs = static_cast<int>(cosines.size());
  // Without a pair that shows a direction the structure keeps its orientation.
  if (a.Pairs == 0) return a;
  double sum = 0;
  for (double c : cosines) sum += c;
  a.MeanCos = sum / a.Pairs;
  a.MeanSin = sines / a.Pairs;
  if (a.Pairs > 1) {
    double squares = 0;
    for (double c : cosines) squares += (c - a.MeanCos) * (c - a.MeanCos);
    a.Deviation = std::sqrt(squares / (a.Pairs - 1));
  }
  return a;
}

}  // namespace

bool TEditedMolecule::renderStructure(TSimpleMolecule& sm) {
  if (!FMatcher || !FMatcher->Query()) throw EInOutError("One has to call Prepare Query first");
  // The search normalises what it is given; sm changes only by the turn.
  TSimpleMolecule probe;
  probe.MoleculeCopy(&sm);
  probe.DefineConn();
  if (!FragmentSearch(probe, nullptr)) return false;
  sm.DefineConn();
  sm.AllAboutCycles();
  const uint32_t ns = sm.FAtom->NAtoms();
  std::vector<uint16_t> image(FAtom->NAtoms() + 1, 0);
  const std::vector<uint16_t>& byStructure = FMatcher->StructureAtomMatch();
  for (uint32_t s = 1; s < byStructure.size() && s <= ns; ++s)
    if (byStructure[s] != 0 && byStructure[s] < image.size())
      image[byStructure[s]] = static_cast<uint16_t>(s);

  TSimpleMolecule mirror;
  mirror.MoleculeCopy(&sm);
  for (uint32_t i = 1; i <= mirror.FAtom->NAtoms(); ++i) mirror.FAtom->SetRX(i, -mirror.FAtom->RX(i));
  ExchangeStereo(mirror);

  // Side groups at matched chain bonds go to the query's side.
  const auto otherNeighbour = [](const TSimpleMolecule& m, uint16_t a, uint16_t partner) -> uint16_t {
    const uint16_t first = m.FAtom->AC(a, 1);
    return first == partner ? m.FAtom->AC(a, 2) : first;
  };
  for (uint32_t b = 1; b <= FBond->NBonds(); ++b) {
    if (FBond->DB(b) != 0) continue;
    const uint16_t a1 = FBond->AT(b, 1), a2 = FBond->AT(b, 2);
    const int nb1 = FAtom->NB(a1), nb2 = FAtom->NB(a2);
    if (nb1 < 2 || nb1 > 3 || nb2 < 2 || nb2 > 3) continue;
    const uint16_t n1 = otherNeighbour(*this, a1, a2), n2 = otherNeighbour(*this, a2, a1);
    if (image[a1] == 0 || image[a2] == 0 || image[n1] == 0 || image[n2] == 0) continue;
    int queryBond = 0, structureBond = 0;
    const int inQuery = findSProduct(*this, a1, a2, n1, n2, queryBond);
    const int inStructure = findSProduct(sm, image[a1], image[a2], image[n1], image[n2], structureBond);
    if (inQuery == 0 || inStructure == 0 || inQuery == inStructure) continue;
    MirrorFragmentAtBond(sm, structureBond);
    MirrorFragmentAtBond(mirror, structureBond);
  }

  const TAlignment drawn = Measure(*this, sm, image), mirrored = Measure(*this, mirror, image);
  const TAlignment* use = &drawn;
  if (mirrored.Deviation < drawn.Deviation) {
    sm.MoleculeCopy(&mirror);
    use = &mirrored;
  }
  const double c = std::fmax(-1.0, std::fmin(1.0, use->MeanCos));
  const double s = std::copysign(std::sqrt(1 - c * c), use->MeanSin < 0 ? -1.0 : 1.0);
  for (uint32_t i = 1; i <= sm.FAtom->NAtoms(); ++i) {
    const double x = sm.FAtom->RX(i), y = sm.FAtom->RY(i);
    sm.FAtom->SetRX(i, static_cast<float>(x * c + y * s));
    sm.FAtom->SetRY(i, static_cast<float>(-x * s + y * c));
  }
  return true;
}
