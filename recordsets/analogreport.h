#pragma once
// The queries of the analog search with their best analogs, and the reports written from them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "recordsets/findanalogs.h"

class TDrawMolecule;
class TWorkbook;

inline constexpr size_t kMaxAnalogs = 20;

// One query and its best analogs, best first; a similarity of 0 marks an empty place.
class TSimilarStructuresStorage {
 public:
  TSimilarStructuresStorage();
  ~TSimilarStructuresStorage();
  TSimilarStructuresStorage(const TSimilarStructuresStorage&) = delete;
  TSimilarStructuresStorage& operator=(const TSimilarStructuresStorage&) = delete;

  // Puts the analog before the first of the N kept places whose similarity is lower (after those of
  // equal similarity); the last kept one drops out. Not kept when no place is lower.
  void Insert(float Similarity, const AnsiString& ID, int32_t PhysicalRecNo, int32_t N);

  std::unique_ptr<TDrawMolecule> fSm;
  AnsiString fMolID;
  std::array<AnsiString, kMaxAnalogs> fIds;
  std::array<float, kMaxAnalogs> fSimilarity{};
  std::array<AnsiString, kMaxAnalogs> fSDFdata;  // the query's data values by column
  std::array<int32_t, kMaxAnalogs> fPhysicalRecNo{};
};

struct TAnalogQueries {
  AnsiString IDName;                // the identifier item's name
  std::vector<AnsiString> Columns;  // names of the SD data columns, in order of first appearance
  std::vector<std::unique_ptr<TSimilarStructuresStorage>> Items;
};

struct TAnalogArguments {
  int32_t IDPosition = 0, IDField = 0, Kept = 1;
  bool WriteSD = false, WriteList = false, WriteWorkbook = false, ListEmptyQueries = false;
  int32_t PictureWidth = 0, PictureHeight = 0;
  float Threshold = 0;
  AnsiString IDFieldName;
};

// Reads the query records of an SD file: the identifier item is the named item at IDPosition in
// the first record that has one. Records without identifier or atoms are left out, records whose
// molfile does not read are counted in the history log.
void ReadAnalogQueries(TAnalogQueries& Q, const AnsiString& FileName, int32_t IDPosition);

// "<base>.lst", "<base>.sdf" and "<base>.xlsx" as the arguments ask, all or none; the progress
// hears of each query and may cancel, which writes nothing.
void WriteAnalogReports(const TAnalogArguments& A, const TAnalogQueries& Q, const TAnalogOperation& Op,
                        TDBManager& Database, const TDisplayRecCancelEvent& Progress);

// The workbook of the queries and their analogs with structure pictures.
std::unique_ptr<TWorkbook> AnalogWorkbook(const TAnalogArguments& A, const TAnalogQueries& Q,
                                          const TAnalogOperation& Op, TDBManager& Database);
