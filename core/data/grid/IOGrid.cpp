/*
 * Runs the grid's file, import, export, sampling and clipboard commands. A command that brings in
 * a new dataset first asks DatasetChangeRefused; formats other than the native one are then read
 * into a fresh dataset that ReplaceDataset takes over once it is complete, so a read that fails
 * keeps the old one. Readers and writers report through a progress sink, which shares one progress
 * object with the grid and turns its abort flag into a request to the running loop. Errors of such
 * a read travel as exceptions up to the command, which shows them, while the native format reports
 * through GetLastLoadError.
 */
#include "core/data/grid/IOGrid.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <thread>

#include "core/data/counting/UTableauCroise.h"
#include "core/data/counting/UVecteur.h"
#include "core/data/dialogs/askex.h"
#include "core/data/dialogs/UFrmAskOptionsText.h"
#include "core/data/dialogs/UFrmPeakSomeRows.h"
#include "core/data/dialogs/UFrmPickRowsRandom.h"
#include "core/data/files/UArffFile.h"
#include "core/data/files/UDelimitedText.h"
#include "core/data/files/UHtmlTable.h"
#include "core/data/files/ULegacyDat.h"
#include "core/data/files/USparseText.h"
#include "core/data/files/UTextFiles.h"
#include "core/data/model/UExceptions.h"
#include "platform/Random.h"
#include "platform/System.h"

namespace varnel {

namespace fs = std::filesystem;
using platform::Port;

namespace {

std::string UpperCase(std::string text) {
  // The cast to unsigned char matters: toupper is undefined for the negative values that bytes
  // above 127 take where char is signed.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The path's extension in upper case, with its dot ("" when none).
std::string UpperExtension(const std::string& path) { return UpperCase(fs::path(path).extension().string()); }

// Two existing files are compared by identity, so links and different spellings of one path count
// as the same file. When either is missing, as a new target usually is, only the normalized paths
// can be compared.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// The grid's progress as the readers and writers report it. The progress
// window opens at the first report (so that a format's own dialog comes
// first) and closes with the sink; its Abort reaches the loop at the next pump.
class TGridProgressSink : public platform::ProgressSink {
 public:
  // Clears the abort flag, so that an Abort pressed in an earlier run does not stop this one.
  explicit TGridProgressSink(TIOGrid& grid) : Grid(grid), P(grid.Progress()) { P.AbortRequested = false; }
  ~TGridProgressSink() override {
    // A sink that got no report has opened no window and so closes none.
    if (Begun) Grid.EndProgress();
  }
  void SetRange(int64_t maximum) override {
    ProgressSink::SetRange(maximum);
    Begin();
    P.ProgressSize = P.ProgressTotal = maximum;
  }
  void SetPosition(int64_t position) override {
    ProgressSink::SetPosition(position);
    Begin();
    P.ProgressPosition = P.ProgressDone = position;
  }
  // The loops call it once per line; window messages run at most every
  // PumpInterval ms (see TIOGrid).
  void Pump() override {
    const uint32_t now = platform::TickCount();
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32. Pumped makes the first call run messages whatever the counter shows.
    if (!Pumped || now - LastPump >= Grid.PumpInterval) {
      Pumped = true;
      LastPump = now;
      Port().ProcessMessages();
    }
    // Tested on each call, not just after messages ran, so a flag raised in any other way is also
    // passed on.
    if (P.AbortRequested) RequestAbort();
  }
  // When the first report came (the writing time starts there).
  uint32_t Start = 0;

 private:
  void Begin() {
    if (Begun) return;
    // Set before the window opens, so that the destructor calls EndProgress even if BeginProgress
    // throws.
    Begun = true;
    Start = platform::TickCount();
    Grid.BeginProgress();
  }
  TIOGrid& Grid;
  TFrmAbortImportText& P;
  bool Begun = false;
  bool Pumped = false;
  uint32_t LastPump = 0;
};

// Hides the grid for its lifetime and shows it again whatever happens.
struct THiddenGrid {
  explicit THiddenGrid(TCustomGrid& grid) : Grid(grid) { Grid.SetVisible(false); }
  ~THiddenGrid() { Grid.SetVisible(true); }
  TCustomGrid& Grid;
};

// A file dialog's request with its filter, the first one chosen.
platform::FileRequest FileRequestOf(const char* filter) {
  platform::FileRequest request;
  request.Filter = filter;
  request.FilterIndex = 1;
  return request;
}

// Reads a text file line by line, a line without its CR LF or LF.
class TLineReader {
 public:
  explicit TLineReader(const std::string& path) : In(path, std::ios::binary) {
    if (!In) throw std::runtime_error("Cannot open file \"" + path + "\"");
  }
  // A last line without a line end is still returned, and a line end at the very end of the file
  // gives no extra empty line. One CR at most is removed, so a line of just CR LF becomes empty.
  bool Next(std::string& line) {
    if (!std::getline(In, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  std::ifstream In;
};

}  // namespace

// ---- construction -------------------------------------------------------------------

TIOGrid::TIOGrid() : FProgress(std::make_shared<TFrmAbortImportText>()) {
  // The attributes belong to the dataset; this list only refers to them and must not free them.
  PredictiveAttributes.OwnsItems = false;
  Wait = [](int32_t milliseconds) {
    // Lets window messages run while waiting.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Sleeps 20 ms between rounds rather than spinning, so the wait may run over by about one
    // round. The steady clock keeps it unaffected by changes of the system time.
    while (std::chrono::steady_clock::now() < end) {
      Port().ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
}

TIOGrid::~TIOGrid() {
  PredictiveAttributes.DeleteAll();
  // The progress object is shared with the port through ShowResult and may outlive the grid, so it
  // is ended explicitly here.
  FProgress->End();
}

const std::vector<TFileMenuItem>& TIOGrid::FileMenuItems() const {
  // Built once and shared by all grids: the actions capture nothing and get their grid as an
  // argument. The heading and the separator have a null action, which a caller must test before
  // calling.
  static const std::vector<TFileMenuItem> items = {
      {"&File", 0, nullptr},
      {"&New", 102, [](TIOGrid& g) { g.NewFile(); }},
      {"&Open...", 103, [](TIOGrid& g) { g.OpenFile(); }},
      {"&Save", 104, [](TIOGrid& g) { g.SaveFile(); }},
      {"S&ave As...", 105, [](TIOGrid& g) { g.SaveFileAs(); }},
      {"-", 0, nullptr},
      {"&Import...", 106, [](TIOGrid& g) { g.Import(); }},
      {"&Export...", 107, [](TIOGrid& g) { g.Export(); }},
  };
  return items;
}

// ---- the analysis definition -----------------------------------------------------------

void TIOGrid::SetClassAttribute(TDataVar* attribute) {
  ClassAttribute = attribute;
  // A null attribute leaves Priors and Costs as they are; code that drops the class has to reset
  // them itself, as ClearAnalysis does.
  if (attribute) NewPriorsAndCosts(*attribute, Priors, Costs);
}

void NewPriorsAndCosts(const TDataVar& classAttribute, std::unique_ptr<TVecteur>& priors,
                       std::unique_ptr<TTableauCroise>& costs) {
  // The vector and the matrix are sized by the number of categories at this moment, so they have
  // to be made anew when that number changes.
  const int32_t k = classAttribute.Categories->Count();
  priors = std::make_unique<TVecteur>(k);
  costs = std::make_unique<TTableauCroise>(k, k);
  // The indices run from 0 to k, with the categories at 1 to k. For k = 2, cells (1, 1) and (2, 2)
  // get 0 and the other seven, (0, 0) among them, get 1: a right answer costs nothing and each
  // error the same.
  for (int32_t i = 0; i <= k; ++i)
    for (int32_t j = 0; j <= k; ++j) costs->SetValue(i, j, i == j && i > 0 ? 0.0f : 1.0f);
}

void TIOGrid::ShowAttributeTree(const TDataVar* classAttribute, const TObjectList& attributes) {
  // The tree is optional: a grid without one keeps its definition and just shows nothing.
  if (!AttributeTree) return;
  auto image = [](const TDataVar& a) { return a.IsContinuous() ? kTreeImageContinuous : kTreeImageDiscrete; };
  TAttributeTree& tree = *AttributeTree;
  // Groups the clearing and refilling into one update; each return added between here and
  // EndUpdate would leave the tree in its updating state.
  tree.BeginUpdate();
  tree.Clear();
  const int32_t classNode = tree.AddRoot(SClassAttributeNode, kTreeImageRoot);
  const int32_t predictiveNode = tree.AddRoot(SPredictiveAttributesNode, kTreeImageRoot);
  if (classAttribute) tree.AddChild(classNode, classAttribute->Name, image(*classAttribute));
  for (int32_t i = 0; i < attributes.Count(); ++i) {
    const auto* a = attributes.GetAs<TDataVar>(i);
    tree.AddChild(predictiveNode, a->Name, image(*a));
  }
  tree.FullExpand();
  tree.EndUpdate();
}

// ---- progress ------------------------------------------------------------------------------

void TIOGrid::BeginProgress() {
  // A new window each time: the previous one has let go of the counters.
  FProgress->OnTick = nullptr;
  FProgress->OnEnd = nullptr;
  FProgress->Begin(ProgressBar);
  Port().ShowResult(FProgress);
}

void TIOGrid::EndProgress() {
  FProgress->End();
  Port().SetCursor(platform::Cursor::Default);
}

// ---- new, open, save ---------------------------------------------------------------------

void TIOGrid::NewFile() {
  // Asked first because New throws on a locked learning grid; here the user gets a message
  // instead.
  if (DatasetChangeRefused(SStopAnalysisBeforeNewDataset)) return;
  New(1, 1);
}

// Shows the message itself when it answers true, so callers just return and must not report again.
bool TIOGrid::DatasetChangeRefused(const char* message) {
  if (!DatasetLocked()) return false;
  platform::ShowError(message);
  return true;
}

namespace {

// A read that stopped on an error: the user's dataset stays, and the warning
// says why.
void ShowReadCancelled(const char* reason) {
  // An empty reason gives the plain message, without a blank second line.
  platform::ShowWarning(*reason ? std::string(SImportCancelled) + "\n" + reason : std::string(SImportCancelled));
}

// A text read that ran out of memory: its values take about twice the file's
// size.
void ShowTextOutOfMemory(const std::string& path) {
  // The exception is built for its text and not thrown: a 50 MB file is reported as needing 100
  // MB.
  platform::ShowError(EOutOfMemory(path, 2 * platform::FileSize(path)).what());
}

// A read gave a dataset worth replacing the grid's with.
bool HoldsData(const TListeVariable& dataset) { return dataset.Count() > 0 && dataset.ExampleCount > 0; }

// Names and labels that a read had to cut: the user is told which.
void ShowCutTexts(const std::string& source, const std::vector<TCutText>& cut) {
  if (!cut.empty()) platform::ShowWarning(CutTextsWarning(source, cut));
}

}  // namespace

void TIOGrid::OpenFile() {
  if (DatasetChangeRefused(SStopAnalysisBeforeNewDataset)) return;
  platform::FileRequest request = FileRequestOf(SOpenFilter);
  const auto path = Port().OpenFile(request);
  if (!path) return;
  if (!fs::exists(*path)) {
    platform::ShowError(SFileNotFoundOpen);
    return;
  }
  // The file is read into a dataset of its own: the grid's goes only when the
  // read is complete.
  try {
    // bad_alloc is itself a std::exception, so its handler has to stay first or the memory message
    // would not be reached.
    ReadChosenFile(*path, request.FilterIndex);
  } catch (const std::bad_alloc&) {
    ShowTextOutOfMemory(*path);
  } catch (const std::exception& e) {
    ShowReadCancelled(e.what());
  }
}

// Lets read fill a fresh dataset of the grid's column class and swaps it in at the end. False
// means that the reader stopped without an error, as on a cancelled options dialog, and nothing is
// shown for it. A complete read without columns or examples throws, so the caller reports it. In
// both cases the grid's own dataset is untouched.
bool TIOGrid::ReadIntoGrid(const std::string& path,
                           const std::function<bool(TListeVariable&, platform::ProgressSink&)>& read) {
  THiddenGrid hidden(*this);
  auto fresh = std::make_unique<TListeVariable>(GetColumnClass());
  bool complete = false;
  {
    // The block ends the sink, and with it the progress window, before the dataset is checked and
    // replaced.
    TGridProgressSink sink(*this);
    complete = read(*fresh, sink);
  }
  if (!complete) return false;
  if (!HoldsData(*fresh)) throw EReadError(path + ": " + SNothingRead);
  ReplaceDataset(std::move(fresh));
  return true;
}

// The sparse filter decides before the extension does, since sparse text has no extension of its
// own here: a .txt file chosen under that filter is read as sparse. Other files go by extension,
// and one that matches none is taken as native.
void TIOGrid::ReadChosenFile(const std::string& path, int32_t filterIndex) {
  using Reader = std::function<bool(TListeVariable&, platform::ProgressSink&)>;
  std::vector<TCutText> cut;
  // A dataset read from another format takes the file's name with the
  // native extension, as an import does: a save never writes over the file
  // it came from.
  auto readNew = [&](const Reader& read) {
    // A read that was not completed keeps the grid's file name along with its dataset.
    if (!ReadIntoGrid(path, read)) return;
    SetFileName(ChangeExtension(path, ".FVM"));
    ShowCutTexts(FileSource(path), cut);
  };
  const std::string extension = UpperExtension(path);
  if (filterIndex == kOpenSparseFilter) {
    // The comma makes the lambda answer true once the reader returns: this format has no cancel
    // answer and signals failure by throwing.
    readNew([&](TListeVariable& d, platform::ProgressSink& p) { return ReadSparseText(path, d, p), true; });
  } else if (extension == ".TXT") {
    readNew([&](TListeVariable& d, platform::ProgressSink& p) { return ImportTextFile(path, d, p, &cut); });
  } else if (extension == ".ARFF") {
    readNew([&](TListeVariable& d, platform::ProgressSink& p) { return cut = ReadArff(path, d, p), true; });
  } else {
    // The native load is measured against the file's size in bytes.
    FProgress->ProgressSize = platform::FileSize(path);
    {
      platform::BusyCursor busy;
      LoadFromFile(path);
    }
    // The grid keeps the dataset it had; the user is told why.
    if (!GetLastLoadError().empty())
      platform::ShowError(SCannotReadDataFile + path + "\n" + GetLastLoadError());
  }
}

void TIOGrid::SaveFile() {
  if (fs::exists(FileName) &&
      Port().Message(platform::MessageKind::Confirmation, "Confirmation", SOverwriteOnSave,
                     platform::Buttons::YesNo) == platform::Answer::No)
    return;
  SaveToFile(FileName);
}

void TIOGrid::SaveFileAs() {
  platform::FileRequest request = FileRequestOf(SSaveAsFilter);
  request.DefaultExt = "fvm";
  request.FileName = FileName;
  request.OverwritePrompt = false;  // SaveFile asks
  const auto path = Port().SaveFile(request);
  if (!path) return;
  // SaveFile writes to FileName, so the name has to be set first; a No to its overwrite question
  // leaves the new name in place.
  SetFileName(*path);
  SaveFile();
}

// ---- import, export ---------------------------------------------------------------------------

void TIOGrid::Import() {
  if (DatasetChangeRefused(SStopAnalysisBeforeNewDataset)) return;
  platform::FileRequest request = FileRequestOf(SImportFilter);
  const auto path = Port().OpenFile(request);
  if (!path) return;
  using Sink = platform::ProgressSink;
  try {
    Port().ProcessMessages();
    const std::string& file = *path;
    // Stays false when the reader is cancelled or the filter is unknown; the file name and the
    // warning on cut texts below depend on it.
    bool replaced = false;
    std::vector<TCutText> cut;
    switch (request.FilterIndex) {
      case 1:
        replaced = ReadIntoGrid(file, [&](TListeVariable& d, Sink& p) { return ImportTextFile(file, d, p, &cut); });
        break;
      case 2:
        replaced =
            ReadIntoGrid(file, [&](TListeVariable& d, Sink& p) { return cut = ReadLegacyDat(file, d, p), true; });
        break;
      case 3:
        replaced = ReadIntoGrid(file, [&](TListeVariable& d, Sink& p) { return cut = ReadArff(file, d, p), true; });
        break;
      case 4:  // sparse text is read, as the Open command's sixth choice does
        replaced = ReadIntoGrid(file, [&](TListeVariable& d, Sink& p) { return ReadSparseText(file, d, p), true; });
        break;
      default: break;
    }
    if (replaced) SetFileName(ChangeExtension(*path, ".FVM"));
    Invalidate();
    if (replaced) ShowCutTexts(FileSource(file), cut);
  } catch (const std::bad_alloc&) {
    ShowTextOutOfMemory(*path);
  } catch (const std::exception& e) {
    ShowReadCancelled(e.what());
  } catch (...) {
    ShowReadCancelled("");
  }
}

void TIOGrid::Export() {
  // Indexed by filter - 1, so the order must follow the filter list and the cases of the switch
  // below: filter 3 gives .html.
  static const char* const extensions[] = {".txt", ".dat", ".html", ".arff"};
  platform::FileRequest request = FileRequestOf(SExportFilter);
  request.OverwritePrompt = false;  // the command asks
  auto chosen = Port().SaveFile(request);
  if (!chosen) return;
  const int32_t filter = request.FilterIndex;
  std::string path = *chosen;
  // Done before the existence test, so that the question concerns the file really written:
  // "result" under filter 4 becomes "result.arff". An extension typed by the user stays, whatever
  // the filter.
  if (fs::path(path).extension().empty() && filter >= 1 && filter <= 4) path += extensions[filter - 1];
  if (fs::exists(path) && Port().Message(platform::MessageKind::Confirmation, "Confirmation", SOverwriteOnExport,
                                         platform::Buttons::YesNo) == platform::Answer::No)
    return;
  CommitEdit();
  uint32_t start = platform::TickCount();
  switch (filter) {
    case 1: {
      // Cancel in the options dialog cancels the export.
      TGridProgressSink sink(*this);
      if (!ExportTextFile(path, *Dataset, sink)) return;
      // Counts from the first progress report, which leaves out the time the user spent in the
      // options dialog.
      start = sink.Start;
      break;
    }
    case 2:
      if (!ExportLegacyDat(path, *Dataset)) return;
      break;
    case 3: {
      platform::BusyCursor busy;
      WriteHtml(path, *Dataset);
      break;
    }
    case 4: {
      platform::BusyCursor busy;
      WriteArff(path, *Dataset);
      break;
    }
    default: return;
  }
  ShowDataExecTime(platform::TickCount() - start);
}

// ---- row sampling --------------------------------------------------------------------------------

namespace {

// The source must exist and the sample must not be written over it.
bool CheckSamplingFiles(const TRowSamplingFiles& files) {
  // Tested before the comparison below, so a missing source is reported as such. is_regular_file
  // also refuses a folder.
  if (files.SourceFile.empty() || !fs::is_regular_file(files.SourcePath())) {
    platform::ShowError(SFileNotFound);
    return false;
  }
  if (SameFile(files.SourcePath(), files.TargetPath())) {
    platform::ShowError(SSampleIsSource);
    return false;
  }
  return true;
}

}  // namespace

// Samples in one pass without holding the lines in memory: each line is drawn on its own with the
// chosen ratio, and reading stops at the maximum. Picked lines keep the file's order, but their
// number varies from run to run, and lines late in the file are not looked at once the maximum is
// reached.
void TIOGrid::PickRowsFromText() {
  TFrmPickRows dialog;
  if (!Port().RunDialog(dialog)) return;
  if (!CheckSamplingFiles(dialog)) return;
  TFrmAbortImportText& p = *FProgress;
  // Just Pump is called on this sink, so it does not open or close the window; BeginProgress and
  // EndProgress below do.
  TGridProgressSink pump(*this);  // lets window messages run
  const int32_t maximum = std::clamp(dialog.MaxExamples, TFrmPickRows::kMaxExamplesMin, TFrmPickRows::kMaxExamplesMax);
  std::string failure;
  {
    platform::BusyCursor busy;
    p.ProgressSize = maximum;
    const double ratio = dialog.RatioValue();
    p.ProgressPosition = 0;
    BeginProgress();
    try {
      // Opened before the target, so a source that cannot be read leaves the target alone.
      TLineReader source(dialog.SourcePath());
      platform::AtomicWriter target(dialog.TargetPath());
      std::string line;
      try {
        // The names row is copied without a draw and does not count towards the maximum.
        if (dialog.FirstRowNames && source.Next(line)) target.Line(line);
        p.AbortRequested = false;
        while (p.ProgressPosition < maximum && !p.AbortRequested && source.Next(line)) {
          ++p.ProgressTotal;
          // With a ratio of 0.25, a draw of 0.1 picks the line and one of 0.7 skips it.
          if (platform::RandomUniform() < ratio) {
            ++p.ProgressPosition;
            ++p.ProgressDone;
            target.Line(line);
            if (p.ProgressPosition >= maximum) break;
          }
          pump.Pump();
        }
      } catch (const std::exception& e) {
        failure = e.what();  // what was picked is kept
      }
      // Outside the inner try, so it also runs after an abort or a read error and keeps the lines
      // picked so far.
      target.Commit();
    } catch (const std::exception& e) {
      failure = e.what();
    }
    EndProgress();
  }
  platform::ShowInformation(std::to_string(p.ProgressPosition) + SPickedFrom + std::to_string(maximum));
  if (!failure.empty()) platform::ShowError(failure);
}

// Reservoir sampling: the first n lines fill the sample, and each later line may replace a random
// one, so one pass suffices without knowing the number of lines. The sample is held in memory and
// written at the end. Replacement puts late lines into early slots, so the result need not follow
// the file's order.
void TIOGrid::PickRowsReservoir() {
  TFrmPrmPickSample dialog;
  if (!Port().RunDialog(dialog)) return;
  if (!CheckSamplingFiles(dialog)) return;
  TFrmAbortImportText& p = *FProgress;
  TGridProgressSink pump(*this);  // lets window messages run
  const int32_t n = dialog.ExampleCount();
  std::vector<std::string> sample;
  std::string header, failure;
  try {
    TLineReader source(dialog.SourcePath());
    // Kept apart from the sample, where a later line could replace it, and put in front once the
    // sampling is over.
    if (dialog.FirstRowNames && !source.Next(header)) header.clear();
    p.ProgressPosition = 0;
    p.ProgressSize = n;
    BeginProgress();
    p.AbortRequested = false;
    try {
      std::string line;
      // A source with fewer than n lines ends this loop early; the next one then finds nothing to
      // read and the sample is the whole file.
      while (!p.AbortRequested && static_cast<int32_t>(sample.size()) < n && source.Next(line)) {
        ++p.ProgressTotal;
        sample.push_back(line);
        ++p.ProgressDone;
        pump.Pump();
      }
      while (!p.AbortRequested && source.Next(line)) {
        const int64_t t = ++p.ProgressTotal;
        if (platform::RandomUniform() <= static_cast<double>(p.ProgressDone) / t)
          sample[platform::RandomBelow(static_cast<int32_t>(sample.size()))] = line;
        pump.Pump();
      }
    } catch (const std::exception& e) {
      failure = e.what();  // the sample read so far is saved
    }
  } catch (const std::exception& e) {
    failure = e.what();
  }
  EndProgress();
  if (!header.empty()) sample.insert(sample.begin(), header);
  {
    platform::BusyCursor busy;
    std::string text;
    // TLineReader removed the line ends, so each line gets CR LF here, the last one included.
    for (const std::string& line : sample) text.append(line).append("\r\n");
    try {
      platform::WriteFileAtomic(dialog.TargetPath(), text);
    } catch (const std::exception& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) platform::ShowError(failure);
}

// ---- start-up argument and clipboard hand-over ----------------------------------------------------

void TIOGrid::ProcessCommandLine(const std::vector<std::string>& args) {
  // Only the first argument is looked at; it is either a data file or a keyword that announces
  // data on the clipboard. Anything else is ignored without a message.
  if (args.empty() || DatasetChangeRefused(SStopAnalysisBeforeNewDataset)) return;
  const std::string& argument = args.front();
  // Looks for the text anywhere in the argument and in any case, so "data.fvm" matches.
  if (UpperCase(argument).find(".FVM") != std::string::npos) {
    std::error_code ec;
    // The error code form does not throw: a path that cannot be examined is reported as not found.
    if (!fs::is_regular_file(argument, ec)) {
      platform::ShowError(SFileNotFound);
      return;
    }
    LoadFromFile(argument);
    if (!GetLastLoadError().empty())
      platform::ShowError(SCannotReadDataFile + argument + "\n" + GetLastLoadError());
  } else if (argument == SSpreadsheetSpeaking || argument == SCalcSpeaking) {
    try {
      if (!ReadClipboard(argument)) platform::ShowError(SNotValidClipboard);
    } catch (const std::exception& e) {
      platform::ShowError(e.what());
    }
  }
}

// Reads the clipboard as tab-separated text with a names row and replaces the dataset. False means
// no text or no data in it, and the caller then shows the message; errors in the text itself are
// thrown. In WaitAndClear mode it waits first and empties the clipboard afterwards, whether the
// read worked or not.
bool TIOGrid::ReadClipboard(const std::string& keyword) {
  const bool waitAndClear = ClipboardHandOver == TClipboardHandOver::WaitAndClear;
  std::string text;
  try {
    // Wait is a replaceable function and may be empty; calling an empty one would throw.
    if (waitAndClear && Wait) Wait(kClipboardWait);
    if (keyword == SCalcSpeaking) platform::ShowInformation(SCalcSpeakingInfo);
    if (!waitAndClear || Port().HasClipboardText()) text = Port().ClipboardText();
  } catch (...) {
    text.clear();  // counts as no text
  }
  if (text.empty()) {
    // Clears by itself, because clearAfter below does not exist yet on this path.
    if (waitAndClear) Port().ClearClipboard();
    return false;
  }
  // Turns decimal commas into points, "3,14" into "3.14". Columns are split at tabs, so no
  // separator is lost, but commas in names change as well.
  std::replace(text.begin(), text.end(), ',', '.');
  struct ClearAfter {
    bool Clear;
    ~ClearAfter() {
      if (Clear) Port().ClearClipboard();  // also when the text fails to read
    }
  } clearAfter{waitAndClear};
  TTextReadOptions options;
  options.NamesRow = true;
  options.Separator = '\t';
  options.LabelColumn = false;
  auto fresh = std::make_unique<TListeVariable>(GetColumnClass());
  const std::vector<TCutText> cut = ReadTextTypedFromString(text, *fresh, options);
  // Leaves the grid's dataset in place; clearAfter still empties the clipboard when it has to.
  if (!HoldsData(*fresh)) return false;
  ReplaceDataset(std::move(fresh));
  ShowCutTexts("the clipboard", cut);
  return true;
}

}  // namespace varnel
