// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages. Screens and questions are told in words; each checked field of the entry
// form shows the form it takes as the record rules word it, and examples of answers with the
// verdict the same rules give them when the page is drawn, so help and check cannot disagree.
#include "help/help_texts.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/field_forms.h"
#include "record/names.h"
#include "record/places.h"
#include "record/telephone.h"
#include "record/typed_text.h"

namespace pelidor::help {
namespace {

using shell::HelpPage;
using shell::HelpTopic;
using Lines = std::vector<std::string_view>;

// The keys of a typed answer.
const Lines kFieldKeys = {
    "KEYS:  ENTER ENDS THE ANSWER    ESC LEAVES THE QUESTION    F1 THIS HELP",
    "       LEFT AND RIGHT MOVE IN THE ANSWER, HOME AND END TO ITS START AND END",
    "       TYPING INSERTS AT THE CURSOR. BACKSPACE RUBS OUT BEFORE, DELETE AT IT",
};
// The keys of the main menu's option field, where Esc is refused.
const Lines kMenuKeys = {
    "KEYS:  ENTER ENDS THE ANSWER    F1 THIS HELP",
    "       LEFT AND RIGHT MOVE IN THE ANSWER, HOME AND END TO ITS START AND END",
    "       TYPING INSERTS AT THE CURSOR. BACKSPACE RUBS OUT BEFORE, DELETE AT IT",
};
// The keys of a field of the entry form, where Home goes back to the name.
const Lines kFormKeys = {
    "KEYS:  ENTER ENDS THE FIELD; SO DOES HOME, AND AFTER THE LAST FIELD THE FORM",
    "       GOES BACK TO THE NAME. ESC STOPS THE FORM. LEFT, RIGHT MOVE THE CURSOR,",
    "       CTRL+A, END TAKE IT TO THE START, END; TYPING INSERTS AT IT, BACKSPACE",
    "       RUBS OUT BEFORE IT, DELETE AT IT. IN CHANGE RECORDS ENTER KEEPS AN",
    "       UNTOUCHED FIELD, TYPING REPLACES IT, LEFT/RIGHT/END/BACKSPACE EDIT IT",
};
// The keys of a one-key question.
const Lines kYesNoKeys = {
    "KEYS:  Y OR N ANSWERS           ENTER TAKES THE ANSWER SHOWN (YELLOW)",
};

// Joins the parts into one page with a single blank line between neighbours and none at either
// end. Parts of 2, 2 and 3 lines give 2+1+2+1+3 = 9 lines. An empty string inside a part also
// becomes a blank line, which is how callers space out text within one part. An empty list gives a
// page with a title and no lines.
HelpPage page(std::string title, std::initializer_list<Lines> parts) {
  // Inside the body this name hides the function, so `page` means the result being filled from
  // here on.
  HelpPage page{std::move(title), {}};
  bool first = true;
  for (const Lines& part : parts) {
    // The gap goes in before a part rather than after it, so the page never ends on a blank line
    // that the parts did not ask for.
    if (!first) page.lines.emplace_back();
    first = false;
    for (std::string_view line : part) page.lines.emplace_back(line);
  }
  return page;
}

// Words for the right-hand column of exampleLine. The longest text here has 32 characters; after
// the 28 of the first column and the 9 of "REFUSED: " the row comes to 69, which is the figure to
// watch when wording a longer reason. The switch has no default, so a compiler that warns about
// unhandled enumerators can point at a Refusal added without a text.
std::string reasonText(record::Refusal refusal) {
  switch (refusal) {
    // An accepted answer has no reason. exampleLine asks for one only after accepted() said no.
    case record::Refusal::none:
      return "";
    case record::Refusal::malformed:
      return "NOT A POSTAL CODE FORM";
    case record::Refusal::unknownState:
      return "NOT A STATE OR PROVINCE CODE";
    case record::Refusal::wrongCountryForState:
      return "POSTAL CODE OF THE OTHER COUNTRY";
    case record::Refusal::notDigits:
      return "NOT ONLY DIGITS";
    case record::Refusal::wrongLength:
      return "WRONG NUMBER OF DIGITS";
    case record::Refusal::namesRunTogether:
      return "NAMES RUN TOGETHER";
    case record::Refusal::spacesInside:
      return "SPACES BETWEEN DIGITS";
    case record::Refusal::readsAsDeleted:
      return "WOULD READ AS A DELETED RECORD";
  }
  // Reached only by a value without a case above; the row then ends right after "REFUSED: ".
  return "";
}

// One row under FOR EXAMPLE, built by the helpers below with the verdict already worked out, so
// exampleLine only has to word it.
struct Example {
  // A view, not a copy: the text must outlive the Example. The callers in this file pass string
  // literals, which last for the whole run.
  std::string_view typed;
  record::Verdict verdict;
  std::string taken;  // what an accepted answer is told as, when not the stored value
};

// "  TYPED    TAKEN, STORED AS VALUE" or "  TYPED    REFUSED: REASON", in two columns.
std::string exampleLine(const Example& e) {
  // The untouched answer is shown, not the cleaned or stored one, so the reader sees what would
  // really be typed.
  std::string line = "  " + std::string(e.typed);
  // resize pads a short answer but also cuts a long one: with the two leading spaces, an answer
  // over 26 characters loses its end and one of exactly 26 touches the verdict. The longest
  // example, "DR. JOHN A. SMITH, JR.", has 22, so four spaces remain after it.
  line.resize(28, ' ');
  if (e.verdict.accepted()) {
    // An empty `taken` means the stored value itself is told. Only nameExample fills it in, which
    // makes its rows read "TAKEN, LAST NAME ...".
    line += e.taken.empty() ? "TAKEN, STORED AS " + e.verdict.value : "TAKEN, " + e.taken;
  } else {
    line += "REFUSED: " + reasonText(e.verdict.refusal);
  }
  return line;
}

// A field page: what it takes (the rule's own words), its examples, more words, the keys.
HelpPage fieldPage(std::string title, record::FormField field, const std::vector<Example>& examples,
                   const Lines& more, const Lines& keys) {
  // The order is fixed: form, examples, `more`, keys, with a blank line between the blocks. The
  // default state page, for instance, has 1 TAKES line, a blank, the FOR EXAMPLE heading, 6
  // examples, a blank, 3 lines of `more`, a blank and 3 key lines, 17 in all.
  HelpPage result{std::move(title), {}};
  // `field` chooses nothing but this wording. The examples arrive already judged, so a caller must
  // take them from the rule of the same field, or the form and the verdicts would speak of
  // different things.
  result.lines.emplace_back("TAKES  " + std::string(record::fieldForm(field)));
  result.lines.emplace_back();
  result.lines.emplace_back("FOR EXAMPLE:");
  for (const Example& e : examples) result.lines.push_back(exampleLine(e));
  result.lines.emplace_back();
  for (std::string_view line : more) result.lines.emplace_back(line);
  // The gap belongs to `more`: without the test, an empty `more` would leave two blank lines in a
  // row before the keys.
  if (more.size() > 0) result.lines.emplace_back();
  for (std::string_view line : keys) result.lines.emplace_back(line);
  return result;
}

// Each answer is put through the rule when the page is built, so no verdict is written down here.
// The empty last member makes exampleLine tell the stored value.
std::vector<Example> stateExamples(std::initializer_list<std::string_view> answers) {
  std::vector<Example> out;
  for (std::string_view a : answers) out.push_back({a, record::checkStateCode(a), {}});
  return out;
}

// The rule judges a postal code together with a state, so each example is a pair of code and
// state. The state doesn't appear on the example's row; the page that uses these has to name it in
// its text.
std::vector<Example> postalExamples(
    std::initializer_list<std::pair<std::string_view, std::string_view>> answers) {
  std::vector<Example> out;
  // Only the code goes into the row. The same code may thus appear twice with different states, as
  // 12345 does in postalPage.
  for (const auto& [code, state] : answers)
    out.push_back({code, record::checkPostalCode(code, state), {}});
  return out;
}

// Serves the rules that need nothing but the typed text, here checkTelephone and checkAreaCode.
// The rule is called without a null check, so a real function must be passed. checkPostalCode
// doesn't fit the pointer type because it also wants a state, hence postalExamples.
std::vector<Example> digitExamples(std::initializer_list<std::string_view> answers,
                                   record::Verdict (*rule)(std::string_view)) {
  std::vector<Example> out;
  for (std::string_view a : answers) out.push_back({a, rule(a), {}});
  return out;
}

// `blank` tells what Enter on an empty field does there.
HelpPage statePage(std::string title, const Lines& blank, const Lines& keys) {
  // This list of codes is plain text, unlike the examples, which checkStateCode judges. A change
  // to the codes the rule accepts has to be made here by hand as well.
  Lines more = {"STATES, DC, TERRITORIES (PR GU VI ...), ARMED FORCES AA AE AP, AND CANADA'S",
                "PROVINCES AND TERRITORIES: AB BC MB NB NL NF LB NS NT NU ON PE QC PQ SK YT."};
  // The caller's words on Enter follow the code list directly, with no blank line, as part of the
  // same block.
  more.insert(more.end(), blank.begin(), blank.end());
  // The examples mix a small-letter answer, alternative codes for one province (QC and PQ) and a
  // made-up code, so the page shows how the rule treats each kind.
  return fieldPage(std::move(title), record::FormField::state,
                   stateExamples({"NY", "qc", "PQ", "ON", "AE", "XX"}), more, keys);
}

// Shared by the default-data question and the entry form; the two pages differ in title and keys
// only.
HelpPage postalPage(std::string title, const Lines& keys) {
  // The order matters: the text below tells the reader that "the last" example is for ON. An
  // example added after it, or a changed state in a pair, needs that sentence changed too, since
  // the rows themselves don't show the state.
  std::vector<Example> examples = postalExamples({{"12345", "NY"},
                                                  {"12345-6789", "NY"},
                                                  {"A1A 1A1", "ON"},
                                                  {"K1A0B1", "ON"},
                                                  {"1234", "NY"},
                                                  {"12345", "ON"}});
  HelpPage result = fieldPage(std::move(title), record::FormField::postalCode, examples,
                              {"A ZIP CODE GOES WITH A STATE, A CANADIAN CODE WITH A PROVINCE:",
                               "THE EXAMPLES ARE FOR NY, AND A1A 1A1, K1A0B1 AND THE LAST FOR ON."},
                              keys);
  return result;
}

// The examples vary the number of digits (10, 7 and 5) and the way they are written, with brackets
// and a hyphen or with +1 in front, so that the rule's answer to each form is on the page.
HelpPage telephonePage(std::string title, const Lines& more, const Lines& keys) {
  return fieldPage(
      std::move(title), record::FormField::telephone,
      digitExamples({"2125557890", "5557890", "(212) 555-7890", "+1 212 555 7890", "55512"},
                    record::checkTelephone),
      more, keys);
}

// The typed text is cleaned before the check, while the Example keeps it as typed for the left
// column. Names are sorted by last name, so the row tells which part was taken for it instead of
// the stored value.
Example nameExample(std::string_view typed) {
  record::Verdict v = record::checkPersonalName(record::cleanInput(typed, true));
  std::string taken;
  // The name is split only once it is accepted; a refused one leaves `taken` empty, and
  // exampleLine words the refusal instead.
  if (v.accepted()) taken = "LAST NAME " + record::splitPersonalName(v.value).last;
  return {typed, v, taken};
}

// Put together by hand because the B and P switch has to come before the TAKES line, which
// fieldPage always puts first. With its 3 examples and the 5 lines of form keys the page has 19
// lines, as many as the STATE/PROVINCE page of the form.
HelpPage namePage() {
  HelpPage result{"NAME", {}};
  auto add = [&](std::string_view line) { result.lines.emplace_back(line); };
  add("TYPE B OR P ALONE AND PRESS ENTER TO SWITCH BETWEEN A BUSINESS NAME AND A");
  add("PERSONAL NAME. A BUSINESS NAME IS KEPT AS TYPED.");
  // This is the form of a personal name; a business name has no form to show, as the line above it
  // says.
  add("TAKES  " + std::string(record::fieldForm(record::FormField::personalName)));
  add("A PERSONAL NAME IS TYPED IN READING ORDER AND SORTED BY LAST NAME: A TITLE");
  add("(MR. MRS. MS. MISS DR. REV.) GOES FIRST, A SUFFIX (JR. SR. II, OR ANY AFTER");
  add("A COMMA: , PHD) LAST. JOIN THE WORDS OF A LAST NAME WITH * (VAN*BUREN).");
  add("");
  add("FOR EXAMPLE:");
  for (std::string_view typed : {"DR. JOHN A. SMITH, JR.", "Mary Van*Buren", "MADONNA"}) {
    // The same row layout as on the other field pages, with the verdict worked out at this moment.
    result.lines.push_back(exampleLine(nameExample(typed)));
  }
  add("");
  add("IN ADD RECORDS, ENTER ON AN EMPTY NAME OR ESC ENDS THE RUN OF NEW RECORDS.");
  add("");
  for (std::string_view line : kFormKeys) add(line);
  return result;
}

// The examples surround the right length: 212 has three digits, 21 one too few and 2125 one too
// many.
HelpPage areaCodePage() {
  return fieldPage("DEFAULT AREA CODE", record::FormField::areaCode,
                   digitExamples({"212", "21", "2125"}, record::checkAreaCode),
                   {"A TELEPHONE NUMBER OF 7 DIGITS TYPED ON THE FORM GETS THIS AREA CODE",
                    "IN FRONT. ENTER ON A BLANK FIELD GIVES NO DEFAULT."},
                   kFieldKeys);
}

}  // namespace

// Builds the page afresh on each call and hands it over by value, so nothing is kept between calls
// and the examples carry the verdicts the rules give now. In the calls to page(), the outer braces
// hold the parts and each inner pair the lines of one part; a key list passed as a further part
// gets its blank line from page().
HelpPage helpPage(HelpTopic topic) {
  switch (topic) {
    // No topic gives a page with neither title nor lines.
    case HelpTopic::none:
      return {};
    case HelpTopic::title:
      // The 32766 is written out here and again in the too-many-records message of
      // transferRecords, while runMerge checks against kMostRecords. A changed limit needs both
      // texts changed.
      return page("PELIDOR",
                  {{"PELIDOR KEEPS MAIL AND PHONE LISTS: NAMES, ADDRESSES, TELEPHONE NUMBERS",
                    "AND AN ID CODE PER RECORD, IN DATA FILES OF UP TO 32766 RECORDS.",
                    "IT SORTS AND SEARCHES THEM, SHOWS THEM ON THE SCREEN, AND PRINTS RECORD",
                    "LISTS AND MAILING LABELS.", "",
                    "ANY KEY GOES ON TO THE MAIN MENU. ON EVERY SCREEN AND IN EVERY FIELD, F1",
                    "SHOWS WHAT CAN BE DONE THERE. THE README TELLS A FIRST USE STEP BY STEP."}});
    // Takes kMenuKeys instead of kFieldKeys, because Esc is refused at this field and the key list
    // must not offer it. The option numbers are plain text and have to follow the menu.
    case HelpTopic::mainMenu:
      return page("MAIN MENU",
                  {{"TYPE THE NUMBER OF AN OPTION AND PRESS ENTER.", "",
                    "1 ADD      NEW RECORDS, ONE FORM EACH     2 CHANGE  A RECORD BY ITS NUMBER",
                    "3 DELETE   A RECORD BY ITS NUMBER         4 SORT    BY NAME, CITY, ...",
                    "5 SEARCH   FOR A NAME, CITY, CODE, ...    6 DISPLAY RECORDS ON THE SCREEN",
                    "7 PRINT    RECORD LISTS                   8 PRINT   MAILING LABELS",
                    "9 SELECT   THE DATA FILE TO WORK ON (OR A NEW ONE)",
                    "10 MANAGE  FILES: RENAME, COPY, DELETE, MERGE", "11 EXIT    PELIDOR", "",
                    "OPTIONS 1 TO 8 WORK ON THE SELECTED FILE, NAMED AT THE TOP LEFT; SELECT",
                    "ONE WITH 9 FIRST. ENTER ALONE SELECTS FILES WHEN NONE IS SELECTED."},
                   kMenuKeys});
    // Has no key list: the two keys that count are named in the text. The other pages for one-key
    // choices without a Y or N do the same.
    case HelpTopic::footer:
      return page("WHAT NEXT", {{"THE LETTER SHOWN AT THE RIGHT RUNS THE COMMAND AGAIN;",
                                 "ENTER GOES BACK TO THE MAIN MENU."}});
    case HelpTopic::searchRecords:
      return page("SEARCH RECORDS",
                  {{"CHOOSE A FIELD, TYPE A PIECE OF IT, AND THE RECORDS HOLDING IT ARE",
                    "SHOWN A PAGE AT A TIME. ESC STOPS A SEARCH.", "",
                    "AFTER A SEARCH: S SEARCHES AGAIN IN THE SAME FIELD, N IN ANOTHER, C GOES",
                    "ON WITH THE SEARCH WHERE IT STOPPED, ENTER RETURNS TO THE MAIN MENU."}});
    // The city is the first of the default-data questions, so this page also explains the whole
    // run of ADD RECORDS, as a part of its own before the words on the field. The pages of the
    // later defaults don't repeat it.
    case HelpTopic::defaultCity:
      return page("DEFAULT CITY",
                  {{"ADD RECORDS ASKS FIRST FOR THE DEFAULT DATA: A CITY, STATE/PROVINCE, POSTAL",
                    "CODE, AREA CODE AND ID CODE THAT A NEW RECORD TAKES WHEN ITS FIELD IS LEFT",
                    "EMPTY. THEN ONE FORM PER RECORD; AFTER EACH, ENTER ADDS IT, C CORRECTS IT",
                    "AND S STOPS WITHOUT IT. AN EMPTY NAME ENDS THE RUN."},
                   {"THE CITY A NEW RECORD TAKES WHEN ITS CITY FIELD IS LEFT EMPTY.",
                    "ENTER ON A BLANK FIELD GIVES NO DEFAULT."},
                   kFieldKeys});
    case HelpTopic::defaultState:
      return statePage("DEFAULT STATE/PROVINCE", {"ENTER ON A BLANK FIELD LEAVES IT BLANK."},
                       kFieldKeys);
    case HelpTopic::defaultPostalCode:
      return postalPage("DEFAULT POSTAL CODE", kFieldKeys);
    case HelpTopic::defaultAreaCode:
      return areaCodePage();
    // Plain text through page(), without a TAKES line or examples, since no record rule is
    // consulted for this field here.
    case HelpTopic::defaultIdCode:
      return page("DEFAULT ID CODE",
                  {{"UP TO 7 CHARACTERS OF YOUR OWN (A GROUP, A SOURCE) THAT A NEW RECORD",
                    "TAKES WHEN ITS ID CODE IS LEFT EMPTY; SEARCH AND SORT CAN USE IT."},
                   kFieldKeys});
    case HelpTopic::formName:
      return namePage();
    case HelpTopic::formOrganization:
      return page("ORGANIZATION",
                  {{"UP TO 25 CHARACTERS: THE COMPANY, OR A SECOND LINE OF THE ADDRESS.",
                    "IT MAY STAY BLANK."},
                   kFormKeys});
    // The stored form PO BOX 7 is written by hand, not worked out by a rule as in the exampleLine
    // rows, so it has to be kept in step with how addresses are stored.
    case HelpTopic::formStreet:
      return page("STREET/BOX ADDRESS",
                  {{"UP TO 20 CHARACTERS, E.G. 12 MAIN ST. OR P.O. BOX 7 (STORED AS PO BOX 7)."},
                   kFormKeys});
    case HelpTopic::formCity:
      return page("CITY",
                  {{"UP TO 18 CHARACTERS. IN ADD RECORDS, ENTER ON AN EMPTY FIELD TAKES THE",
                    "DEFAULT CITY, SHOWN IN YELLOW."},
                   kFormKeys});
    // The same page as for the default state, but with the 5 form keys instead of 3 and its own
    // words on an empty field: here Enter takes the default, there it leaves the field blank.
    case HelpTopic::formState:
      return statePage(
          "STATE/PROVINCE",
          {"IN ADD RECORDS ENTER ON AN EMPTY FIELD TAKES THE DEFAULT, SHOWN IN YELLOW."},
          kFormKeys);
    case HelpTopic::formPostalCode:
      return postalPage("POSTAL CODE", kFormKeys);
    // checkTelephone sees just the typed digits, so the 7-digit example is told without an area
    // code. The extra line explains what the default adds to it in ADD RECORDS.
    case HelpTopic::formTelephone:
      return telephonePage("TELEPHONE NUMBER",
                           {"IN ADD RECORDS A NUMBER OF 7 DIGITS GETS THE DEFAULT AREA CODE."},
                           kFormKeys);
    case HelpTopic::formIdCode:
      return page("ID CODE",
                  {{"UP TO 7 CHARACTERS OF YOUR OWN. IN ADD RECORDS, ENTER ON AN EMPTY FIELD",
                    "TAKES THE DEFAULT ID CODE."},
                   kFormKeys});
    case HelpTopic::addChoice:
      return page("THE RECORD ON THE FORM",
                  {{"ENTER ADDS THE RECORD TO THE FILE AND SHOWS A NEW FORM.",
                    "C GOES BACK TO THE NAME TO CORRECT IT.",
                    "S STOPS: THE RECORD ON THE FORM IS NOT ADDED."}});
    // One question serves both CHANGE and DELETE RECORDS, so the middle part describes what
    // follows in either case.
    case HelpTopic::recordNumber:
      return page("RECORD NUMBER",
                  {{"THE NUMBER OF THE RECORD, 1 TO THE LAST; DISPLAY RECORDS AND SEARCH",
                    "RECORDS SHOW THE NUMBERS. ENTER ALONE, 0 OR ESC TAKES NO RECORD AND GOES",
                    "TO THE FOOTER, WHERE ENTER RETURNS TO THE MAIN MENU."},
                   {"CHANGE RECORDS: THE FORM SHOWS THE RECORD; TYPE OVER A FIELD TO CHANGE IT,",
                    "OR PRESS ENTER TO KEEP IT. ESC ABORTS THE CHANGE.",
                    "DELETE RECORDS: THE FORM SHOWS THE RECORD; Y AT DELETE ABOVE RECORD? AND",
                    "Y AGAIN AT CONTINUE? DELETE IT. A DELETED RECORD IS MARKED; SORT RECORDS",
                    "REMOVES IT FROM THE FILE."},
                   kFieldKeys});
    case HelpTopic::confirmRecord:
      return page("ARE YOU SURE?", {{"Y DOES IT; N, ENTER OR ESC LEAVES THE RECORD AS IT WAS."}});
    case HelpTopic::sortOrder:
      return page("SORT ORDER",
                  {{"SORTS THE SELECTED FILE BY ONE FIELD AND REMOVES DELETED RECORDS.",
                    "ESC DURING THE SORT STOPS IT: THE RECORDS STAY WHERE THE SORT HAS",
                    "MOVED THEM SO FAR, AND THE FILE IS MARKED UNSORTED."},
                   {"THE NUMBER OF THE FIELD TO SORT BY. 1 SORTS ALL NAMES TOGETHER,",
                    "PERSONAL ONES BY LAST NAME; 2 PUTS BUSINESS NAMES FIRST.",
                    "ENTER ALONE, 0 OR ESC RETURNS WITHOUT SORTING."},
                   kFieldKeys});
    // The accented letter is a single byte given as a hex escape. The literal is broken after it
    // so that the escape ends there; neighbouring literals are joined only after escapes are read.
    case HelpTopic::sortCapitals:
      return page("UPPERCASE",
                  {{"Y SORTS SMALL AND CAPITAL LETTERS ALIKE (SMITH BESIDE Smith), AND AN ACCENTED",
                    "LETTER WITH ITS PLAIN LETTER (\x90"
                    "THIER BETWEEN ETHERIDGE AND ETHRIDGE); N SORTS",
                    "THEM BY THEIR CODES, CAPITALS FIRST, ACCENTED LETTERS LAST.",
                    "ESC OR SPACE SKIPS THE SORT."},
                   kYesNoKeys});
    case HelpTopic::searchMode:
      return page("SEARCH FIELD",
                  {{"THE NUMBER OF THE FIELD TO SEARCH. ENTER ALONE, 0 OR ESC RETURNS TO THE",
                    "MAIN MENU. THEN A PIECE OF THE FIELD IS TYPED, AND THE RECORDS HOLDING IT",
                    "ARE SHOWN A PAGE AT A TIME."},
                   kFieldKeys});
    // The break after \x82 is needed: a hex escape takes in every hex digit that follows, and the
    // "a" of "al" is one, so an unbroken literal would ask for the value 0x82A, which doesn't fit
    // in a char.
    case HelpTopic::searchOptions:
      return page("SEARCH OPTIONS",
                  {{"IGNORE LETTER CASE: Y FINDS Smith FOR SMITH, AND Montr\x82"
                    "al FOR MONTREAL: AN",
                    "ACCENTED LETTER MATCHES ITS PLAIN LETTER.",
                    "LIST ALL: Y SHOWS EVERY MATCH A PAGE AT A TIME; N STOPS AT EACH MATCH.",
                    "DISPLAY ENTIRE RECORD: Y SHOWS WHOLE RECORDS; N ONE LINE EACH."},
                   kYesNoKeys});
    case HelpTopic::searchKey:
      return page("SEARCH KEY",
                  {{"A PIECE OF THE FIELD: SMI FINDS SMITH AND BLACKSMITH. A PERSONAL NAME IS",
                    "SEARCHED AS LISTED, LAST NAME FIRST: SMITH, JOHN A. DR.",
                    "A NAME OF TWO OR MORE WORDS TYPED FIRST NAME FIRST (JOHN A. SMITH) FINDS",
                    "IT TOO. A SEARCH THAT FINDS NOTHING SAYS SO: NO RECORD MATCHES.",
                    "ENTER ALONE OR ESC ENDS THE SEARCH."},
                   kFieldKeys});
    // Shared by DISPLAY RECORDS and the two print options, hence the second part, which tells the
    // three uses apart.
    case HelpTopic::recordRange:
      return page("RECORD RANGE",
                  {{"THE FIRST AND THE LAST RECORD NUMBER. ENTER ALONE AT THE LAST TAKES THE",
                    "FIRST RECORD ONLY; A LAST BEYOND THE FILE TAKES THE END OF THE FILE.",
                    "ENTER ALONE OR 0 AT THE FIRST GOES BACK."},
                   {"DISPLAY RECORDS SHOWS THE RANGE ON THE SCREEN, A PAGE AT A TIME: ANY KEY",
                    "SHOWS THE NEXT PAGE, ESC STOPS.",
                    "PRINT RECORD LISTS PRINTS IT AS A LIST, TITLED WITH THE FILE'S DESCRIPTION;",
                    "PRINT MAILING LABELS AS LABELS. BOTH PRINT TO THE PRINTER OR THE PRINTER",
                    "FILE CHOSEN WITH --printer (A PDF AS WELL). ESC DURING THE RUN STOPS IT."},
                   kFieldKeys});
    case HelpTopic::recordPage:
      return page("A PAGE OF RECORDS",
                  {{"THE SCREEN IS FULL OF RECORDS. ANY KEY SHOWS THE NEXT PAGE; ESC STOPS.",
                    "DISPLAY RECORDS THEN COUNTS THE RECORDS SHOWN; SEARCH RECORDS SAYS SEARCH",
                    "ABORTED, THEN S OR N SEARCHES AGAIN AND ENTER RETURNS TO THE MAIN MENU."}});
    case HelpTopic::printIdCodes:
      return page("PRINT ID CODES", {{"Y PRINTS EACH RECORD'S ID CODE; N LEAVES THEM OUT.",
                                      "ESC OR SPACE PRINTS NOTHING."},
                                     kYesNoKeys});
    // The answers are D and L, so kYesNoKeys, which speaks of Y and N, would mislead; the keys are
    // told in the text.
    case HelpTopic::printerType:
      return page("PRINTER TYPE", {{"D FOR A DOT MATRIX PRINTER, L FOR A LASER PRINTER.",
                                    "ENTER TAKES THE ONE SHOWN. ESC OR SPACE PRINTS NOTHING."}});
    // The limits for laser sheets come to 3 x 2.63 = 7.89 inches and 2 x 4 = 8 inches across. They
    // depend on the length, which is asked after this question, and that is why a number too large
    // is asked again later.
    case HelpTopic::labelsAcross:
      return page("LABELS ACROSS PAGE",
                  {{"HOW MANY LABELS STAND SIDE BY SIDE ON THE LABEL SHEET, 1 TO 5.",
                    "A LASER SHEET HOLDS AT MOST 3 LABELS OF 2.63\" OR 2 OF 4\" ACROSS;",
                    "A LARGER NUMBER IS ASKED AGAIN ONCE THE LENGTH IS KNOWN.",
                    "ENTER TAKES THE NUMBER SHOWN (1). SPACE OR 0 PRINTS NOTHING."}});
    // The letters have a meaning only together with the printer type: L is 3.5 inches on a dot
    // matrix printer and 4 on a laser, S is 3 and 2.63.
    case HelpTopic::labelLength:
      return page("LENGTH OF LABELS",
                  {{"THE LENGTH OF ONE LABEL, WHICH SETS HOW FAR APART THE LABELS OF A ROW ARE",
                    "PRINTED. ONLY THE LENGTHS OF THE PRINTER TYPE CHOSEN ARE OFFERED:",
                    "  DOT MATRIX  V=2.5\"  S=3\"  M=3.25\"  L=3.5\"  X=4\"",
                    "  LASER       S=2.63\"  L=4\"",
                    "ENTER TAKES THE LENGTH SHOWN (L). ESC OR SPACE PRINTS NOTHING."}});
    case HelpTopic::printerReady:
      return page("PRINTER", {{"ENTER STARTS THE PRINT RUN; ESC RETURNS WITHOUT PRINTING.",
                               "ESC DURING THE RUN STOPS IT."}});
    // Shares its title with the next topic but tells another state: here the run had begun and the
    // printout is incomplete, there nothing was printed. The two texts should not be merged.
    case HelpTopic::printerFailure:
      return page("PRINTER FAILURE",
                  {{"THE PRINTER, THE PRINTER FILE OR THE PRINT COMMAND FAILED FOR THE REASON",
                    "SHOWN, SO THE PRINT RUN STOPPED AND THE PRINTOUT IS INCOMPLETE. CHECK THE",
                    "PRINTER, OR WHERE --printer SENDS THE PRINTOUT, AND PRINT AGAIN.", "",
                    "AFTER THIS HELP, ANY KEY RETURNS TO THE MAIN MENU."}});
    case HelpTopic::printerUnwritable:
      return page("PRINTER FAILURE",
                  {{"WHERE --printer OR THE SETTINGS FILE SENDS THE PRINTOUT CAN'T BE WRITTEN,",
                    "FOR THE REASON SHOWN: A FOLDER, A MISSING FOLDER, NO PERMISSION, A READ-ONLY",
                    "DISK, NO PDF PRINTER. NOTHING WAS PRINTED. MEND IT, OR START THE PROGRAM",
                    "WITH ANOTHER --printer, AND PRINT AGAIN.", "",
                    "AFTER THIS HELP, ANY KEY RETURNS TO THE MAIN MENU."}});
    // The name is typed without drive or ending; fullDataFileName adds both, so CLUB on drive A
    // becomes A:CLUB.PLD.
    case HelpTopic::fileName:
      return page(
          "DATA FILE NAME",
          {{"SELECT FILES CHOOSES THE DATA FILE THE RECORD OPTIONS WORK ON. A NAME THAT",
            "IS NOT ON THE DISK MAKES A NEW, EMPTY FILE; IT IS KEPT ONCE A RECORD IS", "ADDED."},
           {"UP TO 8 CHARACTERS, BEGINNING WITH A LETTER, WITHOUT SPACES OR",
            "* + = / . , ; : - ? \" [ ]. THE FILE IS NAME.PLD ON THE DRIVE.",
            "A NEW NAME MAKES A NEW FILE. ESC LISTS THE DATA FILES OF A DRIVE."},
           kFieldKeys});
    // $XDG_DATA_HOME and ~ are shown literally as words to the user; nothing is expanded here.
    case HelpTopic::fileDrive:
      return page("DRIVE",
                  {{"THE LETTER OF THE DRIVE, A TO J; ENTER TAKES THE ONE SHOWN. EACH DRIVE IS",
                    "A FOLDER, GIVEN WITH --drive OR IN THE SETTINGS FILE (SEE pelidor --help).",
                    "UNLESS GIVEN, DRIVE A IS $XDG_DATA_HOME/pelidor (~/.local/share/pelidor);",
                    "--drive A=. MAKES IT THE CURRENT FOLDER.", "ESC OR SPACE GOES BACK."}});
    case HelpTopic::fileDescription:
      return page("DESCRIPTION",
                  {{"Y TO TYPE A NEW DESCRIPTION, N TO KEEP IT. THE DESCRIPTION, UP TO 55",
                    "CHARACTERS, IS THE TITLE OF PRINTED RECORD LISTS."},
                   kFieldKeys});
    // The digits 1 to 4 are the values of FileOperation from rename to merge, so the text and the
    // enum must keep the same order. "Into the end" matches runMerge, which writes the source's
    // entries after the target's last one.
    case HelpTopic::manageOption:
      return page("MANAGE FILES",
                  {{"1 RENAMES A DATA FILE, 2 COPIES IT, 3 DELETES IT, 4 MERGES ITS RECORDS",
                    "INTO THE END OF ANOTHER FILE. ENTER ALONE RETURNS TO THE MAIN MENU; AFTER",
                    "ESC, ENTER RETURNS AND C SHOWS THE MENU AGAIN.",
                    "ESC IN A STEP GOES BACK. AFTER ANY OF THEM, DONE OR NOT, NO FILE IS",
                    "SELECTED: SELECT ONE AGAIN WITH 9 IN THE MAIN MENU."},
                   kFieldKeys});
    case HelpTopic::manageSource:
      return page("FILE TO USE",
                  {{"THE NAME OF THE DATA FILE, UP TO 8 CHARACTERS, WITHOUT .PLD; THEN THE",
                    "DRIVE IT IS ON. ESC RETURNS TO THE MANAGE FILES MENU."},
                   kFieldKeys});
    // One page for the target of a rename, copy or merge. For a copy or a merge, transferRecords
    // copes with a target that exists and with one that doesn't yet.
    case HelpTopic::manageTarget:
      return page("TARGET FILE",
                  {{"THE NAME OF THE FILE TO RENAME, COPY OR MERGE INTO, UP TO 8 CHARACTERS,",
                    "WITHOUT .PLD. ESC GOES BACK TO THE FILE TO USE."},
                   kFieldKeys});
    case HelpTopic::manageConfirm:
      return page("ARE YOU SURE?",
                  {{"Y GOES ON; N (OR ENTER) ASKS AGAIN OR LEAVES THE FILE AS IT IS."}});
  }
  // A topic without a case above ends here and gets the same empty page as HelpTopic::none.
  return {};
}

}  // namespace pelidor::help
