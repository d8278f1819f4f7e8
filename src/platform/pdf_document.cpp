// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF printer's file: page content streams of text drawn line by line, each character
// where the printer put it, and the two faces of the font embedded as subsets.
//
// Each face is a Type 0 font whose codes are the printer's own bytes: an embedded CMap takes
// each code page 437 byte to the glyph of its character in the subset, and a ToUnicode CMap to
// its Unicode character, so that text copied out of the PDF reads as printed. A line is one
// TJ array of those bytes, with spaces for the printer's spaces and a number only where the
// next character does not follow at the font's own advance.
#include "platform/pdf_document.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <functional>

#include "platform/cp437.h"

namespace pelidor::platform {
namespace {

constexpr const char* kFamily = "DejaVu Sans Mono";
constexpr std::size_t kBlock = 64 * 1024;  // bytes handed on at a time
// How far (points) a character may fall from where the last one's advance ends and still
// follow it in its string; the viewer's position never strays further from the printer's.
constexpr double kSlack = 0.01;
constexpr long kMostSpaces = 132;  // a gap of more spaces is written as a number
// The objects whose numbers are known before the pages are written.
constexpr int kCatalog = 1;
constexpr int kPageTree = 2;
constexpr int kResources = 3;
constexpr int kInfo = 4;

// `value` with at most `decimals` decimals and no trailing zeros.
void appendNumber(std::string& out, double value, int decimals) {
  char text[48];
  auto [end, error] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    out += '0';
    return;
  }
  if (decimals > 0) {
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
  }
  if (end - text == 2 && text[0] == '-' && text[1] == '0') {
    out += '0';
    return;
  }
  out.append(text, end);
}

std::string number(double value, int decimals = 3) {
  std::string text;
  appendNumber(text, value, decimals);
  return text;
}

std::string reference(int object) {
  return std::to_string(object) + " 0 R";
}

std::string hex2(unsigned int byte) {
  static const char digits[] = "0123456789ABCDEF";
  return {digits[(byte >> 4) & 15], digits[byte & 15]};
}

hb_face_t* hbFace(const PdfFace& face) {
  return static_cast<hb_face_t*>(face.face);
}

// The font file fontconfig gives for the family in the regular or the bold weight.
bool matchFont(bool bold, PdfFace& face) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  int index = 0;
  bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (found) {
    face.file = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
  }
  FcPatternDestroy(match);
  return found;
}

// A name as a PDF name may hold it: printable ASCII without the delimiters.
std::string nameOf(hb_face_t* face) {
  char text[128];
  unsigned int length = sizeof text;
  hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, text);
  std::string name;
  for (unsigned int i = 0; i < length && text[i]; ++i) {
    char c = text[i];
    if (c > ' ' && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos)
      name += c;
  }
  return name.empty() ? "PELIDORMono" : name;
}

bool hasTable(hb_face_t* face, hb_tag_t tag) {
  hb_blob_t* table = hb_face_reference_table(face, tag);
  bool has = hb_blob_get_length(table) > 0;
  hb_blob_destroy(table);
  return has;
}

// Opens the face's file and reads the glyph and width of every printer character. Only
// TrueType outlines are embedded.
bool openFace(PdfFace& face) {
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(face.file.c_str());
  if (!blob) return false;
  hb_face_t* hb = hb_face_create(blob, static_cast<unsigned int>(face.index));
  hb_blob_destroy(blob);
  if (hb_face_get_glyph_count(hb) == 0 || !hasTable(hb, HB_TAG('g', 'l', 'y', 'f'))) {
    hb_face_destroy(hb);
    return false;
  }
  face.face = hb;
  face.unitsPerEm = hb_face_get_upem(hb);
  face.postscriptName = nameOf(hb);
  hb_font_t* font = hb_font_create(hb);
  for (unsigned int code = 32; code < 256; ++code) {
    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(font, cp437ToUnicode(static_cast<unsigned char>(code)), &glyph))
      glyph = 0;
    face.glyph[code] = glyph;
    face.width[code] =
        std::round(hb_font_get_glyph_h_advance(font, glyph) * 1000.0 / face.unitsPerEm);
  }
  hb_font_destroy(font);
  return face.width[kZeroCode] > 0;
}

// The metrics a font descriptor gives, in thousandths of the em.
struct Metrics {
  double ascent = 800;
  double descent = -200;
  double capHeight = 700;
  double box[4] = {0, -200, 1000, 800};
};

Metrics metricsOf(const PdfFace& face) {
  Metrics metrics;
  hb_font_t* font = hb_font_create(hbFace(face));
  double scale = 1000.0 / face.unitsPerEm;
  hb_position_t value = 0;
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &value))
    metrics.ascent = std::round(value * scale);
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &value))
    metrics.descent = std::round(value * scale);
  if (hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_CAP_HEIGHT, &value))
    metrics.capHeight = std::round(value * scale);
  hb_font_destroy(font);
  // The bounding box of all glyphs: xMin, yMin, xMax, yMax at bytes 36 to 43 of 'head'.
  hb_blob_t* head = hb_face_reference_table(hbFace(face), HB_TAG('h', 'e', 'a', 'd'));
  unsigned int length = 0;
  const char* data = hb_blob_get_data(head, &length);
  if (data && length >= 44) {
    for (int i = 0; i < 4; ++i) {
      auto high = static_cast<unsigned char>(data[36 + 2 * i]);
      auto low = static_cast<unsigned char>(data[37 + 2 * i]);
      auto units = static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
      metrics.box[i] = std::round(units * scale);
    }
  }
  hb_blob_destroy(head);
  return metrics;
}

// The subset of a face that holds the glyphs of the characters drawn in it, made by HarfBuzz,
// and where each glyph went in it.
struct Subset {
  hb_subset_plan_t* plan = nullptr;
  hb_face_t* face = nullptr;
  hb_blob_t* file = nullptr;  // the subset as a font file

  Subset() = default;
  Subset(const Subset&) = delete;
  Subset& operator=(const Subset&) = delete;
  ~Subset() {
    hb_blob_destroy(file);
    hb_face_destroy(face);
    hb_subset_plan_destroy(plan);
  }

  bool make(const PdfFace& from) {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return false;
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (unsigned int code = 0; code < 256; ++code) {
      if (from.used[code]) hb_set_add(glyphs, from.glyph[code]);
    }
    // A PDF sets its glyphs one by one: the tables that substitute and position them go.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                         HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n')})
      hb_set_add(dropped, tag);
    plan = hb_subset_plan_create_or_fail(hbFace(from), input);
    hb_subset_input_destroy(input);
    face = plan ? hb_subset_plan_execute_or_fail(plan) : nullptr;
    if (!face) return false;
    file = hb_face_reference_blob(face);
    return hb_blob_get_length(file) > 0;
  }

  // The glyph in the subset of glyph `old` of the face.
  unsigned int glyphOf(unsigned int old) const {
    hb_codepoint_t glyph = hb_map_get(hb_subset_plan_old_to_new_glyph_mapping(plan), old);
    return glyph == HB_MAP_VALUE_INVALID ? 0 : glyph;
  }
};

// Six capital letters naming a subset, from the glyphs in it.
std::string subsetTag(const PdfFace& face) {
  std::uint32_t hash = 2166136261u;
  for (unsigned int code = 0; code < 256; ++code) {
    if (!face.used[code]) continue;
    hash = (hash ^ face.glyph[code]) * 16777619u;
  }
  for (char c : face.postscriptName) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  std::string tag;
  for (int i = 0; i < 6; ++i) {
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

// The start and end of a CMap of one-byte codes.
std::string cmapStart(const std::string& name, const std::string& ordering, int type) {
  return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
         "/CIDSystemInfo << /Registry (Adobe) /Ordering (" +
         ordering + ") /Supplement 0 >> def\n/CMapName /" + name + " def\n/CMapType " +
         std::to_string(type) + " def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
}
constexpr const char* kCmapEnd =
    "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

// A CMap's entries in blocks of at most 100, as CMaps allow.
std::string cmapEntries(const std::vector<std::string>& entries, const char* kind) {
  std::string text;
  for (std::size_t i = 0; i < entries.size(); i += 100) {
    std::size_t n = std::min<std::size_t>(100, entries.size() - i);
    text += std::to_string(n) + " begin" + kind + "\n";
    for (std::size_t k = i; k < i + n; ++k) text += entries[k];
    text += std::string("end") + kind + "\n";
  }
  return text;
}

std::string creationDate() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "D:%Y%m%d%H%M%SZ", &utc);
  return text;
}

}  // namespace

PdfDocument::PdfDocument(double pageWidth, double pageHeight, PdfWrite write, void* closure)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), write_(write), closure_(closure) {
  offsets_.resize(kInfo + 1, 0);
  zipOpen_ = deflateInit(&zip_, Z_DEFAULT_COMPRESSION) == Z_OK;
  if (!zipOpen_) failed_ = true;
  content_.reserve(32 * 1024);
  emit("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfDocument::~PdfDocument() {
  if (zipOpen_) deflateEnd(&zip_);
  for (PdfFace& face : faces_) hb_face_destroy(hbFace(face));
}

bool PdfDocument::openFaces(std::string& problem) {
  PdfFace& regular = faces_[0];
  if (!matchFont(false, regular)) {
    problem = std::string("no font is installed for ") + kFamily;
    return false;
  }
  if (!openFace(regular)) {
    problem = "the font " + regular.file + " cannot be read as TrueType";
    return false;
  }
  // Without a bold face of its own, double-struck print is drawn in the regular one.
  PdfFace& bold = faces_[1];
  if (!matchFont(true, bold) || !openFace(bold)) {
    bold = PdfFace{};
    bold.file = regular.file;
    bold.index = regular.index;
    if (!openFace(bold)) return false;
  }
  return true;
}

void PdfDocument::draw(int page, bool bold, double advance, double height, double x,
                       double baseline, unsigned char code) {
  if (page != page_) turnTo(page);
  PdfFace& face = faces_[bold ? 1 : 0];
  // Points per em across: the characters' own advance becomes the printer's.
  if (advance != scaledAdvance_) {
    scaledAdvance_ = advance;
    scale_ = std::round(advance / unitAdvance() * 1e4) / 1e4;
  }
  double scale = scale_;
  if (!inLine_ || bold != lineBold_ || scale != lineScale_ || height != lineHeight_ ||
      baseline != lineBaseline_) {
    startLine(bold, scale, height, x, baseline);
  } else if (double gap = x - lineX_; std::abs(gap) > kSlack) {
    double space = face.width[kSpaceCode] / 1000 * scale;
    long spaces = space > 0 && face.glyph[kSpaceCode] != 0 ? std::lround(gap / space) : 0;
    if (spaces >= 1 && spaces <= kMostSpaces && std::abs(gap - spaces * space) <= kSlack) {
      for (long i = 0; i < spaces; ++i) putCode(' ');
    } else {
      if (inString_) content_ += ')';
      inString_ = false;
      appendNumber(content_, -gap * 1000 / scale, 2);
      lineX_ = x;
    }
  }
  putCode(code);
}

void PdfDocument::startLine(bool bold, double scale, double height, double x, double baseline) {
  if (inLine_) {
    content_ += inString_ ? ")]TJ\n" : "]TJ\n";
  } else if (!inText_) {
    content_ += "BT\n";
    inText_ = true;
  }
  if (lineFace_ != (bold ? 1 : 0)) {
    content_ += bold ? "/F2 1 Tf\n" : "/F1 1 Tf\n";
    lineFace_ = bold ? 1 : 0;
  }
  appendNumber(content_, scale, 4);
  content_ += " 0 0 ";
  appendNumber(content_, height, 3);
  content_ += ' ';
  appendNumber(content_, x, 3);
  content_ += ' ';
  appendNumber(content_, pageHeight_ - baseline, 3);
  content_ += " Tm[";
  inLine_ = true;
  inString_ = false;
  lineBold_ = bold;
  lineScale_ = scale;
  lineHeight_ = height;
  lineBaseline_ = baseline;
  lineX_ = x;
}

void PdfDocument::putCode(unsigned char code) {
  PdfFace& face = faces_[lineBold_ ? 1 : 0];
  face.used[code] = true;
  if (!inString_) {
    content_ += '(';
    inString_ = true;
  }
  if (code == '(' || code == ')' || code == '\\') content_ += '\\';
  content_ += static_cast<char>(code);
  lineX_ += face.width[code] / 1000 * lineScale_;
}

void PdfDocument::endText() {
  if (inLine_) content_ += inString_ ? ")]TJ\n" : "]TJ\n";
  if (inText_) content_ += "ET\n";
  inLine_ = inString_ = inText_ = false;
}

void PdfDocument::turnTo(int page) {
  while (page_ < page) {
    endPage();
    ++page_;
  }
}

void PdfDocument::endPage() {
  endText();
  int page = newObject();
  pageObjects_.push_back(page);
  std::string dictionary =
      "<< /Type /Page /Parent " + reference(kPageTree) + " /Resources " + reference(kResources);
  int contents = content_.empty() ? 0 : newObject();
  if (contents) dictionary += " /Contents " + reference(contents);
  beginObject(page);
  emit(dictionary + " >>\nendobj\n");
  if (contents) {
    writeStream(contents, "", content_);
  }
  content_.clear();
  lineFace_ = -1;
  flushOutput();
}

int PdfDocument::newObject() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size() - 1);
}

void PdfDocument::beginObject(int number) {
  offsets_[static_cast<std::size_t>(number)] = written_ + out_.size();
  emit(std::to_string(number) + " 0 obj\n");
}

// Writes `data` compressed as the stream object `number`, with more of its dictionary.
void PdfDocument::writeStream(int number, std::string_view dictionary, std::string_view data) {
  zipped_.resize(deflateBound(&zip_, static_cast<uLong>(data.size())));
  deflateReset(&zip_);
  zip_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zip_.avail_in = static_cast<uInt>(data.size());
  zip_.next_out = zipped_.data();
  zip_.avail_out = static_cast<uInt>(zipped_.size());
  if (deflate(&zip_, Z_FINISH) != Z_STREAM_END) failed_ = true;
  zipped_.resize(zip_.total_out);
  beginObject(number);
  emit("<< /Length " + std::to_string(zipped_.size()) + " /Filter /FlateDecode");
  emit(dictionary);
  emit(" >>\nstream\n");
  out_.append(reinterpret_cast<const char*>(zipped_.data()), zipped_.size());
  emit("\nendstream\nendobj\n");
}

// Writes face `index` as the Type 0 font object `font`: its subset of the glyphs used, the CMap
// from printer bytes to those glyphs, their widths and their Unicode characters.
bool PdfDocument::writeFont(int index, int font) {
  PdfFace& face = faces_[index];
  Subset subset;
  if (!subset.make(face)) return false;
  unsigned int fileSize = 0;
  const char* fileData = hb_blob_get_data(subset.file, &fileSize);

  std::string name = subsetTag(face) + "+" + face.postscriptName;
  Metrics metrics = metricsOf(face);
  double usual = face.width[kZeroCode];
  std::vector<std::string> toCid;
  std::vector<std::string> toUnicode;
  std::string widths;
  bool fixedPitch = true;
  for (unsigned int code = 0; code < 256; ++code) {
    if (!face.used[code]) continue;
    unsigned int glyph = subset.glyphOf(face.glyph[code]);
    toCid.push_back("<" + hex2(code) + "> " + std::to_string(glyph) + "\n");
    char32_t ch = cp437ToUnicode(static_cast<unsigned char>(code));
    toUnicode.push_back("<" + hex2(code) + "> <" + hex2(ch >> 8) + hex2(ch & 0xFF) + ">\n");
    if (face.width[code] != usual) {
      fixedPitch = false;
      widths += std::to_string(glyph) + " [" + number(face.width[code]) + "] ";
    }
  }

  int descendant = newObject();
  int descriptor = newObject();
  int fontFile = newObject();
  int encoding = newObject();
  int unicode = newObject();
  std::string cmapName = "PELIDOR-" + name.substr(0, 6) + "-CP437";
  beginObject(font);
  emit("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding " + reference(encoding) +
       " /DescendantFonts [" + reference(descendant) + "] /ToUnicode " + reference(unicode) +
       " >>\nendobj\n");
  beginObject(descendant);
  emit("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
       " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
       " /FontDescriptor " +
       reference(descriptor) + " /DW " + number(usual) + " /W [" + widths +
       "] /CIDToGIDMap /Identity >>\nendobj\n");
  beginObject(descriptor);
  emit("<< /Type /FontDescriptor /FontName /" + name + " /Flags " +
       std::to_string(fixedPitch ? 5 : 4) + " /FontBBox [" + number(metrics.box[0]) + " " +
       number(metrics.box[1]) + " " + number(metrics.box[2]) + " " + number(metrics.box[3]) +
       "] /ItalicAngle 0 /Ascent " + number(metrics.ascent) + " /Descent " +
       number(metrics.descent) + " /CapHeight " + number(metrics.capHeight) +
       " /StemV 80 /FontFile2 " + reference(fontFile) + " >>\nendobj\n");
  writeStream(fontFile, " /Length1 " + std::to_string(fileSize),
              std::string_view(fileData, fileSize));
  std::string cmap = cmapStart(cmapName, "Identity", 1) + cmapEntries(toCid, "cidchar") + kCmapEnd;
  writeStream(encoding,
              " /Type /CMap /CMapName /" + cmapName +
                  " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>",
              cmap);
  std::string text =
      cmapStart("Adobe-Identity-UCS", "UCS", 2) + cmapEntries(toUnicode, "bfchar") + kCmapEnd;
  writeStream(unicode, "", text);
  flushOutput();
  return true;
}

bool PdfDocument::finish(int& pages) {
  endPage();
  pages = page_ + 1;
  std::string fonts;
  for (int index = 0; index < 2; ++index) {
    if (std::ranges::none_of(faces_[index].used, std::identity{})) continue;
    int font = newObject();
    if (!writeFont(index, font)) failed_ = true;
    fonts += (index == 0 ? "/F1 " : " /F2 ") + reference(font);
  }
  beginObject(kResources);
  emit("<< /Font << " + fonts + " >> >>\nendobj\n");
  std::string kids;
  for (int page : pageObjects_) kids += reference(page) + " ";
  beginObject(kPageTree);
  emit("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageObjects_.size()) +
       " /MediaBox [0 0 " + number(pageWidth_) + " " + number(pageHeight_) + "] >>\nendobj\n");
  beginObject(kCatalog);
  emit("<< /Type /Catalog /Pages " + reference(kPageTree) + " >>\nendobj\n");
  beginObject(kInfo);
  emit(
      "<< /Title (PELIDOR printout) /Creator (PELIDOR 3.21) /Producer (PELIDOR 3.21)"
      " /CreationDate (" +
      creationDate() + ") >>\nendobj\n");
  std::size_t index = written_ + out_.size();
  emit("xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n");
  char entry[32];
  for (std::size_t object = 1; object < offsets_.size(); ++object) {
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[object]);
    out_ += entry;
  }
  emit("trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " + reference(kCatalog) +
       " /Info " + reference(kInfo) + " >>\nstartxref\n" + std::to_string(index) + "\n%%EOF\n");
  flushOutput(true);
  return !failed_;
}

void PdfDocument::emit(std::string_view text) {
  out_ += text;
}

// Hands on what has been written once it fills a block, and all of it at the end.
void PdfDocument::flushOutput(bool last) {
  if (out_.empty() || (!last && out_.size() < kBlock)) return;
  if (!failed_ && !write_(closure_, reinterpret_cast<const unsigned char*>(out_.data()),
                          static_cast<unsigned int>(out_.size()))) {
    failed_ = true;
  }
  written_ += out_.size();
  out_.clear();
}

}  // namespace pelidor::platform
