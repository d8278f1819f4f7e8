// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF printer's part in the program itself: the paper of a run, the names of run files, the
// printer offset, and the port that gathers a run's bytes. The drawing is done by the module
// pelidor-pdf.so (pdf_drawing.cpp), opened the first time a run is drawn.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/curses_terminal.h"
#include "platform/file_ops.h"
#include "platform/pdf_module.h"
#include "platform/pdf_printer.h"
#include "platform/printer_language.h"
#include "platform/replace_file.h"

namespace pelidor::platform {
namespace {

bool startsWith(std::span<const unsigned char> run, std::size_t at, std::string_view text) {
  if (run.size() < at + text.size()) return false;
  return std::equal(text.begin(), text.end(), run.begin() + static_cast<std::ptrdiff_t>(at),
                    [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; });
}

struct PdfModule {
  PdfDrawFunction draw = nullptr;
  std::string error;  // why it could not be opened
};

// Opens the module beside the running program, or else in the library folder of its
// installation: next to the program's bin folder (an installation moved elsewhere), then where
// it was installed.
PdfModule openPdfModule() {
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    folders.push_back(self.parent_path());
    folders.push_back(self.parent_path().parent_path() / PELIDOR_PDF_MODULE_SUBDIR);
  }
  folders.emplace_back(PELIDOR_PDF_MODULE_DIR);
  for (const std::filesystem::path& folder : folders) {
    std::filesystem::path file = folder / kPdfModuleFile;
    if (::access(file.c_str(), F_OK) != 0) continue;
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return PdfModule{nullptr, ::dlerror()};
    void* draw = ::dlsym(module, kPdfDrawSymbol);
    if (!draw) return PdfModule{nullptr, file.string() + " is not the PDF printer"};
    return PdfModule{reinterpret_cast<PdfDrawFunction>(draw), {}};
  }
  return PdfModule{nullptr, std::string(kPdfModuleFile) + " is not installed"};
}

const PdfModule& pdfModule() {
  static const PdfModule module = openPdfModule();
  return module;
}

// Takes the module's PDF output, which it hands over in blocks of 64 KiB, into the run's work
// file or the pipe or device at the path.
struct PdfOutput {
  int fd = -1;
  int stallMs = 0;  // a pipe or device, written without blocking: its time limit
  int error = 0;

  int write(const unsigned char* data, std::size_t size) {
    if (stallMs <= 0) return writeFully(fd, data, size);
    // A pipe or device that takes nothing for the time limit has stalled: ETIMEDOUT.
    while (size > 0) {
      ssize_t n = fileops::write(fd, data, size);
      if (n > 0) {
        data += n;
        size -= static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno != EAGAIN) return errno;
      // Waited on in slices, so that a stop signal (SIGTERM) ends the wait at once.
      int waited = 0;
      int got = 0;
      while (got == 0 && waited < stallMs && stopSignal() == 0) {
        pollfd ready{fd, POLLOUT, 0};
        int slice = std::min(100, stallMs - waited);
        got = ::poll(&ready, 1, slice);
        waited += slice;
      }
      if (got == 0) return ETIMEDOUT;
      if (got < 0 && errno != EINTR) return errno;
    }
    return 0;
  }
};

bool writePdf(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<PdfOutput*>(closure);
  if (out->error == 0) out->error = out->write(data, length);
  return out->error == 0;
}

}  // namespace

std::string pdfPrinterProblem() {
  const PdfModule& module = pdfModule();
  return module.draw ? std::string() : "No PDF printer: " + module.error;
}

PdfPaper detectPdfPaper(std::span<const unsigned char> run) {
  const PrinterLanguage& laser = printerLanguage(PrinterType::laser);
  for (const LabelStock& stock : laser.labels) {
    if (startsWith(run, 0, stock.setUp)) return stock.paper;
  }
  if (startsWith(run, 0, laser.startList)) return PdfPaper::laserPage;
  return PdfPaper::formFeed;
}

namespace {

// The drawing of `run` with `settings`, its paper found from the run when the settings leave it
// to the run; the caller gives where the bytes go.
PdfDrawing drawingOf(std::span<const unsigned char> run, const PdfSettings& settings) {
  PdfDrawing drawing;
  drawing.run = run.data();
  drawing.size = run.size();
  drawing.settings = settings;
  if (drawing.settings.paper == PdfPaper::fromRun) drawing.settings.paper = detectPdfPaper(run);
  return drawing;
}

// Draws the run into `fd`; the bytes go out in blocks as the module hands them over.
Condition drawPdf(const PdfModule& module, std::span<const unsigned char> run,
                  const PdfSettings& settings, int fd, int stallMs, int* pages,
                  std::string* problem) {
  PdfOutput output;
  output.fd = fd;
  output.stallMs = stallMs;
  PdfDrawing drawing = drawingOf(run, settings);
  drawing.write = writePdf;
  drawing.closure = &output;
  bool drawn = module.draw(&drawing);
  if (output.error != 0) return Condition{condition::deviceIoError, output.error};
  if (!drawn) {
    if (problem) *problem = drawing.problem;
    return Condition{condition::deviceFault, 0};
  }
  if (pages) *pages = drawing.pages;
  return {};
}

}  // namespace

namespace {

bool appendPdf(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return true;
}

// Draws the run into `pdf` in memory.
Condition renderPdfBytes(std::span<const unsigned char> run, const PdfSettings& settings,
                         std::string& pdf, std::string* problem) {
  const PdfModule& module = pdfModule();
  if (!module.draw) return Condition{condition::deviceUnavailable, 0};
  PdfDrawing drawing = drawingOf(run, settings);
  drawing.write = appendPdf;
  drawing.closure = &pdf;
  if (!module.draw(&drawing)) {
    if (problem) *problem = drawing.problem;
    return Condition{condition::deviceFault, 0};
  }
  return {};
}

}  // namespace

Condition renderPdf(std::span<const unsigned char> run, const PdfSettings& settings,
                    const std::filesystem::path& out, int* pages, std::string* problem) {
  const PdfModule& module = pdfModule();
  if (!module.draw) return Condition{condition::deviceUnavailable, 0};
  // A device or a named pipe at the path takes the PDF as it is drawn; only a file is
  // replaced, so that nothing but a file is ever put in the place of another.
  struct stat st {};
  if (::stat(out.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    int fd = ::open(out.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Condition{condition::deviceIoError, errno};
    // Without a time limit it is waited on as long as it takes.
    if (settings.stallMs <= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Condition drawn = drawPdf(module, run, settings, fd, settings.stallMs, pages, problem);
    ::close(fd);
    return drawn;
  }
  Replacement next;
  if (int err = beginReplacement(out, 0666, next)) return Condition{condition::deviceIoError, err};
  if (Condition drawn = drawPdf(module, run, settings, next.work.fd(), 0, pages, problem)) {
    return drawn;
  }
  if (ReplaceFailure failed = commitReplacement(next)) {
    return Condition{condition::deviceIoError, failed.error};
  }
  return {};
}

Condition takePdfRunName(const std::filesystem::path& folder, Clock& clock,
                         std::filesystem::path& out) {
  std::string date = clock.dateText();  // MM-DD-YYYY
  std::string time = clock.timeText();  // HH:MM:SS
  std::string stem = "PELIDOR-" + date.substr(6, 4) + "-" + date.substr(0, 2) + "-" +
                     date.substr(3, 2) + "-" + time.substr(0, 2) + time.substr(3, 2) +
                     time.substr(6, 2);
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path name =
        folder / (stem + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".pdf");
    int fd = fileops::openCreate(name.c_str(), O_WRONLY | O_EXCL, 0666);
    if (fd >= 0) {
      ::close(fd);
      out = name;
      return {};
    }
    if (errno != EEXIST) return Condition{condition::deviceIoError, errno};
  }
  return Condition{condition::deviceIoError, EEXIST};
}

void clearKilledPdfRuns(const std::filesystem::path& folder) {
  // The work file of run file NAME is ".NAME.pelidor-PID-N" (see workFilePath).
  constexpr std::string_view workStart = ".PELIDOR-";
  constexpr std::string_view workOf = ".pdf.pelidor-";
  std::vector<std::filesystem::path> runs;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = entry.path().filename().string();
    auto at = name.find(workOf);
    if (name.rfind(workStart, 0) != 0 || at == std::string::npos) continue;
    runs.push_back(folder / name.substr(1, at + 3));
  }
  for (const std::filesystem::path& run : runs) {
    removeStaleWorkFiles(run);
    // A run file with no work file left and nothing in it is a name a killed run had taken.
    bool working = false;
    std::string prefix = "." + run.filename().string() + ".pelidor-";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      working = working || entry.path().filename().string().rfind(prefix, 0) == 0;
    }
    struct stat st {};
    if (!working && ::lstat(run.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
      fileops::unlink(run.c_str());
    }
  }
}

bool parsePdfOffset(std::string_view text, PdfSettings& settings) {
  auto comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  double values[2];
  std::string_view parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
  for (int k = 0; k < 2; ++k) {
    std::string_view part = parts[k];
    if (!part.empty() && part[0] == '+') part.remove_prefix(1);
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), values[k]);
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) return false;
    if (!std::isfinite(values[k]) || std::abs(values[k]) > 1) return false;
  }
  settings.offsetX = values[0];
  settings.offsetY = values[1];
  return true;
}

namespace {

class PdfPrinterPort final : public PrinterPort {
 public:
  PdfPrinterPort(std::filesystem::path path, PdfSettings settings, Clock* clock)
      : path_(std::move(path)), settings_(settings), clock_(clock) {}
  // Each run's PDF piped to `command`, as the pipe printer pipes a run.
  PdfPrinterPort(std::unique_ptr<PipePrinter> command, std::string commandText,
                 PdfSettings settings)
      : settings_(settings),
        clock_(nullptr),
        command_(std::move(command)),
        commandText_(std::move(commandText)) {}
  ~PdfPrinterPort() override {
    if (!run_.empty()) finishRun();
  }
  PdfPrinterPort(const PdfPrinterPort&) = delete;
  PdfPrinterPort& operator=(const PdfPrinterPort&) = delete;

  Condition send(std::span<const unsigned char> bytes) override {
    if (run_.empty()) {
      reason_ = pdfPrinterProblem();
      if (!reason_.empty() || refused()) return Condition{condition::deviceUnavailable, 0};
    }
    run_.insert(run_.end(), bytes.begin(), bytes.end());
    return {};
  }

  Condition finishRun() override {
    if (run_.empty()) return {};
    std::vector<unsigned char> run;
    run.swap(run_);
    if (command_) return pipeRun(run);
    if (refused()) return Condition{condition::deviceUnavailable, 0};
    std::error_code ec;
    bool folder = std::filesystem::is_directory(path_, ec);
    std::filesystem::path target = path_;
    Condition drawn;
    std::string problem;
    if (folder) {
      clearKilledPdfRuns(path_);
      drawn = takePdfRunName(path_, clock_ ? *clock_ : systemClock_, target);
    }
    std::filesystem::path full = std::filesystem::absolute(target, ec);
    lastTarget_ = ec ? target : full.lexically_normal();
    if (!drawn) {
      drawn = renderPdf(run, settings_, target, nullptr, &problem);
      if (drawn && folder) fileops::unlink(target.c_str());
    }
    // What the system said, with the file (or folder) it said it of, as a file destination
    // tells it.
    if (drawn.sysError != 0) {
      Condition told = drawn.sysError == ETIMEDOUT ? Condition{condition::deviceTimeout, 0} : drawn;
      reason_ = target.string() + ": " + printerFailureText(told, settings_.stallMs);
    } else if (!problem.empty()) {
      reason_ = problem;
    }
    return drawn;
  }

  // A file at the path that must not be written (a folder takes new files only): the reason
  // is kept.
  bool refused() {
    std::error_code ec;
    if (command_ || std::filesystem::is_directory(path_, ec)) return false;
    std::string why = refusedOutput(path_);
    if (why.empty()) return false;
    reason_ = path_.string() + ": " + why;
    return true;
  }

  // The PDF is always ready to take a run.
  std::uint8_t readStatus() override { return kPrinterReady; }
  std::string failureReason() const override { return reason_; }

  std::string destinationProblem() const override {
    if (std::string module = pdfPrinterProblem(); !module.empty()) return module;
    if (command_) return command_->destinationProblem();
    std::error_code ec;
    if (!std::filesystem::is_directory(path_, ec)) {
      if (std::string why = refusedOutput(path_); !why.empty()) return path_.string() + ": " + why;
      return pathProblem(path_.string(), true);
    }
    if (::access(path_.c_str(), W_OK | X_OK) != 0) {
      return path_.string() + ": " + std::strerror(errno);
    }
    return {};
  }

  PrintedTo printedTo() const override {
    if (command_) return {PrintedTo::Kind::pdfCommand, commandText_};
    return {PrintedTo::Kind::pdfFile, lastTarget_.string()};
  }

 private:
  // Draws the run and pipes the PDF to the command; its failures are the pipe printer's.
  Condition pipeRun(std::span<const unsigned char> run) {
    std::string pdf;
    std::string problem;
    if (Condition drawn = renderPdfBytes(run, settings_, pdf, &problem)) {
      reason_ = problem.empty() ? pdfPrinterProblem() : problem;
      return drawn;
    }
    auto bytes = reinterpret_cast<const unsigned char*>(pdf.data());
    Condition c = command_->send({bytes, pdf.size()});
    if (c) {
      reason_ = command_->failureReason();
      command_->finishRun();
      return c;
    }
    c = command_->finishRun();
    if (c) reason_ = command_->failureReason();
    return c;
  }

  std::filesystem::path path_;
  PdfSettings settings_;
  Clock* clock_;
  SystemClock systemClock_;
  std::unique_ptr<PipePrinter> command_;
  std::string commandText_;
  std::filesystem::path lastTarget_;
  std::vector<unsigned char> run_;
  std::string reason_;
};

}  // namespace

std::unique_ptr<PrinterPort> makePdfPrinterPort(std::filesystem::path path, PdfSettings settings,
                                                Clock* clock) {
  return std::make_unique<PdfPrinterPort>(std::move(path), settings, clock);
}

std::unique_ptr<PrinterPort> makePdfCommandPrinterPort(std::string command, PdfSettings settings,
                                                       int timeoutMs) {
  auto pipe = std::make_unique<PipePrinter>(command, timeoutMs);
  return std::make_unique<PdfPrinterPort>(std::move(pipe), std::move(command), settings);
}

}  // namespace pelidor::platform
