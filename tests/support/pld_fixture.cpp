// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-built data-file records.
#include "support/pld_fixture.h"

namespace pelidor::testing {
namespace {

// Cuts or pads with spaces to exactly `width` characters, so that the fields behind it keep their
// offsets.
std::string left(std::string_view value, std::size_t width) {
  std::string out(value.substr(0, width));
  out.resize(width, ' ');
  return out;
}

// Pads in front, so "5551234" in 10 columns becomes "   5551234"; a value that is too long keeps
// its leading characters, not its last ones.
std::string right(std::string_view value, std::size_t width) {
  if (value.size() >= width) return std::string(value.substr(0, width));
  return std::string(width - value.size(), ' ') + std::string(value);
}

}  // namespace

// The widths 2 + 1 + 16 + 10 + 55 + 32 + 12 make 128 bytes; changing one shifts every record
// behind the header.
std::string headerBytes(const FixtureHeader& h) {
  std::string out;
  auto count = static_cast<unsigned>(h.lastRecord) & 0xFFFF;
  out += static_cast<char>(count & 0xFF);
  out += static_cast<char>(count >> 8);
  out += ' ';
  out += h.sortState.empty() ? std::string(1, '\0') + std::string(15, ' ') : left(h.sortState, 16);
  out += left(h.lastUpdate, 10);
  out += h.description ? left(*h.description, 55) : std::string(55, '\0');
  out += std::string(32, ' ');
  out += left(h.programTag, 12);
  return out;
}

// The mode byte and the fields, 1 + 28 + 25 + 20 + 18 + 2 + 9 + 10 + 7 + 8, make 128 bytes.
std::string entryBytes(const FixtureEntry& e) {
  std::string out(1, e.nameMode);
  out += left(e.name, 28);
  out += left(e.organization, 25);
  out += left(e.street, 20);
  out += left(e.city, 18);
  out += left(e.state, 2);
  out += left(e.postalCode, 9);
  out += right(e.telephone, 10);
  out += left(e.idCode, 7);
  out += left(e.filler, 8);
  return out;
}

std::string deletedBytes() {
  return std::string(128, '\xF9');
}

// Overwrites the lastRecord the caller gave, in its own copy of the header. Three entries give 4
// and a file of 512 bytes, provided each record is already 128 bytes long, which is not checked
// here.
std::string pldFile(FixtureHeader header, const std::vector<std::string>& entryRecords) {
  header.lastRecord = static_cast<int>(entryRecords.size()) + 1;
  std::string out = headerBytes(header);
  for (const std::string& record : entryRecords) out += record;
  return out;
}

std::string sampleList(int count) {
  std::vector<std::string> entries;
  for (int i = 1; i <= count; ++i) {
    FixtureEntry e;
    e.name = "PERSON" + std::to_string(i) + "!PAT!Q.!JR.!DR.";
    e.organization = "ORGANIZATION " + std::to_string(i);
    e.street = std::to_string(i) + " ELM STREET";
    e.city = "SACRAMENTO";
    e.state = "CA";
    e.postalCode = "958141234";
    e.telephone = "9165550100";
    // The remainder has at most five digits, so with "ID" it fits the 7 characters of the field
    // uncut.
    e.idCode = "ID" + std::to_string(i % 100000);
    entries.push_back(entryBytes(e));
  }
  FixtureHeader h;
  h.sortState = "NAME";
  h.description = "THE LARGEST LIST";
  return pldFile(h, entries);
}

// `bytes` must already hold two bytes. 300 (0x012C) is stored as 2C 01, and -1 as FF FF.
void setLastRecord(std::string& bytes, int lastRecord) {
  auto count = static_cast<unsigned>(lastRecord) & 0xFFFF;
  bytes[0] = static_cast<char>(count & 0xFF);
  bytes[1] = static_cast<char>(count >> 8);
}

record::Record recordOf(std::string_view bytes) {
  record::Record r{};
  for (std::size_t i = 0; i < r.size() && i < bytes.size(); ++i) {
    r[i] = static_cast<unsigned char>(bytes[i]);
  }
  return r;
}

// The explicit length keeps NULs inside the record from ending the string early.
std::string bytesOf(const record::Record& record) {
  return std::string(reinterpret_cast<const char*>(record.data()), record.size());
}

}  // namespace pelidor::testing
