// The InChIKey worker pool against the keys this process makes: real structures of Debian's
// rdkit-data, taken in submission order while more requests stream in, also while the workers do
// not read yet; a worker killed midway is reported for its own requests only; every worker is gone
// after the pool.
#include "transfer/inchikeypool.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/molfiletext.h"
#include "molecule/simplemolecule.h"
#include "records/structurekeys.h"

namespace {

const char* const Files[] = {"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                             "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf"};

// The records of an SD file, each with its data items, without the "$$$$" line.
std::vector<std::string> Records(const std::string& File) {
  std::ifstream in(File, std::ios::binary);
  std::vector<std::string> records(1);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("$$$$", 0) == 0)
      records.emplace_back();
    else
      records.back() += line + "\n";
  }
  if (records.back().empty()) records.pop_back();
  return records;
}

TWorkerStructureKeys InProcessKeys(const std::string& Molfile) {
  TWorkerStructureKeys keys;
  TSimpleMolecule mol;
  if (!MolfileToStructure(&mol, Molfile, nullptr)) return keys;
  CalculateStructureKeys(mol);
  keys.Made = true;
  keys.Key = mol.inChIKey();
  for (int i = 0; !mol.fragCodeView(i).empty(); ++i) keys.Fragments.emplace_back(mol.fragCodeView(i));
  return keys;
}

bool Gone(int Pid) {
  return ::kill(Pid, 0) != 0 && errno == ESRCH;
}

TEST(InChIKeyPool, GivesTheInProcessKeysInSubmissionOrder) {
  std::vector<std::string> requests;
  for (const char* file : Files)
    for (std::string& r : Records(file)) requests.push_back(std::move(r));
  ASSERT_GE(requests.size(), 400u) << "Debian's rdkit-data";
  requests.push_back("not a molfile\n");
  // A request far larger than a socket holds, while replies wait: neither side may block the other.
  requests.push_back(requests[0] + std::string(4 << 20, 'x') + "\n");

  std::vector<TWorkerStructureKeys> expected;
  size_t withFragments = 0;
  for (const std::string& r : requests) {
    expected.push_back(InProcessKeys(r));
    withFragments += expected.back().Fragments.size() > 1;
  }
  EXPECT_GT(withFragments, 0u) << "salts among the structures";

  TInChIKeyPool pool(ZARN_INCHIKEY_WORKER, 3);
  std::vector<int> pids = pool.ProcessIds();
  size_t taken = 0;
  auto take = [&] {
    const TWorkerStructureKeys keys = pool.Take();
    const TWorkerStructureKeys& e = expected[taken];
    EXPECT_EQ(keys.Made, e.Made) << "request " << taken;
    EXPECT_EQ(keys.Key, e.Key) << "request " << taken;
    EXPECT_EQ(keys.Fragments, e.Fragments) << "request " << taken;
    EXPECT_EQ(keys.Error.empty(), keys.Made) << "request " << taken;
    ++taken;
  };
  // Submitted in bursts, taken in smaller ones: results queue up in the workers meanwhile.
  for (size_t i = 0; i < requests.size(); ++i) {
    pool.Submit(requests[i]);
    if (i % 50 == 49)
      for (int k = 0; k < 20; ++k) take();
  }
  EXPECT_EQ(pool.Pending(), static_cast<int64_t>(requests.size() - taken));
  while (pool.Pending() > 0) take();
  EXPECT_EQ(taken, requests.size());
  EXPECT_THROW(pool.Take(), EInChIKeyWorkerError);
  ASSERT_EQ(pids.size(), 3u);
}

TEST(InChIKeyPool, AWorkerThatDiesIsReportedForItsRequestsOnly) {
  const std::string molfile = Records(Files[0])[0];
  const TWorkerStructureKeys expected = InProcessKeys(molfile);
  std::vector<int> pids;
  {
    TInChIKeyPool pool(ZARN_INCHIKEY_WORKER, 2);
    pids = pool.ProcessIds();
    pool.Submit(molfile);
    pool.Submit(molfile);
    EXPECT_EQ(pool.Take().Key, expected.Key);
    EXPECT_EQ(pool.Take().Key, expected.Key);
    ::kill(pids[1], SIGKILL);
    // Requests go to the workers in turn: the odd ones to the killed worker.
    for (int i = 0; i < 6; ++i) pool.Submit(molfile);
    for (int i = 0; i < 6; ++i) {
      if (i % 2 == 0) {
        EXPECT_EQ(pool.Take().Key, expected.Key);
      } else {
        try {
          pool.Take();
          ADD_FAILURE() << "request of the killed worker";
        } catch (const EInChIKeyWorkerError& e) {
          EXPECT_NE(e.Message().find("signal 9"), std::string::npos) << e.Message();
        }
      }
    }
  }
  for (int pid : pids) EXPECT_TRUE(Gone(pid)) << "worker " << pid << " was waited for";
}

// Requests far beyond what the sockets hold are kept while the workers read nothing yet; once
// they read, every key comes in order.
TEST(InChIKeyPool, SubmitKeepsWhatAWorkerDoesNotReadYet) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zarn_inchikeypool_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string go = (folder / "go").string(), program = (folder / "slowworker").string();
  {
    std::ofstream script(program);
    script << "#!/bin/sh\nwhile [ ! -e '" << go << "' ]; do sleep 0.01; done\nexec '" ZARN_INCHIKEY_WORKER "'\n";
  }
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const std::vector<std::string> records = Records(Files[0]);
  const std::string padding(256 << 10, ' ');
  std::vector<std::string> requests;
  for (size_t i = 0; i < 40; ++i) requests.push_back(records[i] + padding + "\n");
  {
    TInChIKeyPool pool(program, 2);
    for (const std::string& r : requests) pool.Submit(r);
    EXPECT_EQ(pool.Pending(), static_cast<int64_t>(requests.size()));
    std::ofstream{go};
    for (size_t i = 0; i < requests.size(); ++i) {
      const TWorkerStructureKeys keys = pool.Take();
      const TWorkerStructureKeys expected = InProcessKeys(requests[i]);
      EXPECT_TRUE(expected.Made) << "request " << i;
      EXPECT_EQ(keys.Made, expected.Made) << "request " << i;
      EXPECT_EQ(keys.Key, expected.Key) << "request " << i;
      EXPECT_EQ(keys.Fragments, expected.Fragments) << "request " << i;
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(InChIKeyPool, AWorkerThatCannotStartIsAnError) {
  EXPECT_THROW(TInChIKeyPool("/nonexistent/zarn_inchikeyworker", 2), EInChIKeyWorkerError);
}

}  // namespace
