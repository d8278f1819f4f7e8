// SPDX-License-Identifier: GPL-3.0-or-later
// The table of given names and their nicknames.
#include "record/nicknames.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace pelidor::record {
namespace {

// One row of the table. Both views refer to string literals, so they stay valid for the whole run
// of the program.
struct GivenName {
  std::string_view formal;
  std::string_view nicknames;  // separated by spaces
};

// Lookups compare exactly, so each entry has to be in plain capitals. Nicknames are parted by
// exactly one space, since a second one would enter an empty nickname. The same nickname may stand
// in several rows: AL belongs to ALBERT, ALEXANDER and ALFRED.
constexpr GivenName kGivenNames[] = {
    {"ABIGAIL", "ABBY ABBIE GAIL"},
    {"ALBERT", "AL BERT BERTIE"},
    {"ALEXANDER", "ALEX AL SANDY XANDER"},
    {"ALEXANDRA", "ALEX SANDY LEXI"},
    {"ALFRED", "AL ALF ALFIE FRED"},
    {"ANDREW", "ANDY DREW"},
    {"ANN", "ANNIE NAN"},
    {"ANNE", "ANNIE NAN"},
    {"ANTHONY", "TONY"},
    {"ARTHUR", "ART ARTIE"},
    {"BARBARA", "BARB BABS BARBIE"},
    {"BENJAMIN", "BEN BENNY BENJY"},
    {"CATHERINE", "CATHY CATE KATE KATIE KITTY"},
    {"CHARLES", "CHARLIE CHUCK CHAS"},
    {"CHRISTINA", "CHRIS TINA CHRISSY"},
    {"CHRISTINE", "CHRIS TINA CHRISSY"},
    {"CHRISTOPHER", "CHRIS KIT TOPHER"},
    {"CLIFFORD", "CLIFF"},
    {"CYNTHIA", "CINDY"},
    {"DANIEL", "DAN DANNY"},
    {"DAVID", "DAVE DAVEY"},
    {"DEBORAH", "DEB DEBBIE DEBBY"},
    {"DONALD", "DON DONNIE"},
    {"DOROTHY", "DOT DOTTIE DOLLY"},
    {"DOUGLAS", "DOUG"},
    {"EDMUND", "ED EDDIE NED"},
    {"EDWARD", "ED EDDIE TED TEDDY NED"},
    {"EDWIN", "ED EDDIE"},
    {"ELEANOR", "ELLIE NELL NELLIE"},
    {"ELIZABETH", "LIZ LIZZIE LIZA BETH BETTY BETSY ELIZA LIBBY"},
    {"EUGENE", "GENE"},
    {"FLORENCE", "FLO FLOSSIE"},
    {"FRANCES", "FRAN FRANNIE"},
    {"FRANCIS", "FRANK"},
    {"FRANKLIN", "FRANK"},
    {"FREDERICK", "FRED FREDDIE FRITZ"},
    {"GERALD", "GERRY JERRY"},
    {"GILBERT", "GIL"},
    {"GREGORY", "GREG"},
    {"GWENDOLYN", "GWEN"},
    {"HAROLD", "HAL HARRY"},
    {"HENRY", "HANK HARRY HAL"},
    {"HERBERT", "HERB BERT"},
    {"ISAAC", "IKE"},
    {"JACOB", "JAKE"},
    {"JACQUELINE", "JACKIE"},
    {"JAMES", "JIM JIMMY JAMIE"},
    {"JENNIFER", "JEN JENNY"},
    {"JEROME", "JERRY"},
    {"JESSICA", "JESS JESSIE"},
    {"JOHN", "JACK JOHNNY JON"},
    {"JONATHAN", "JON JONNY"},
    {"JOSEPH", "JOE JOEY"},
    {"JOSEPHINE", "JO JOSIE"},
    {"JOSHUA", "JOSH"},
    {"JUDITH", "JUDY"},
    {"KATHERINE", "KATE KATIE KATHY KAT KITTY"},
    {"KATHLEEN", "KATHY KATE"},
    {"KATHRYN", "KATE KATIE KATHY"},
    {"KENNETH", "KEN KENNY"},
    {"KIMBERLY", "KIM"},
    {"LAWRENCE", "LARRY"},
    {"LAURENCE", "LARRY"},
    {"LEONARD", "LEN LENNY LEO"},
    {"LOUIS", "LOU"},
    {"MARGARET", "MAGGIE MEG PEGGY PEG MARGE MARGIE MADGE"},
    {"MARTIN", "MARTY"},
    {"MARY", "MOLLY POLLY MAMIE"},
    {"MATTHEW", "MATT"},
    {"MELISSA", "MISSY MEL"},
    {"MICHAEL", "MIKE MICKEY MICK"},
    {"MITCHELL", "MITCH"},
    {"NATHAN", "NATE"},
    {"NATHANIEL", "NATE NAT"},
    {"NICHOLAS", "NICK NICKY"},
    {"NORMAN", "NORM"},
    {"OLIVER", "OLLIE"},
    {"PAMELA", "PAM"},
    {"PATRICIA", "PAT PATTY PATSY TRISH"},
    {"PATRICK", "PAT PADDY"},
    {"PENELOPE", "PENNY"},
    {"PETER", "PETE"},
    {"PHILIP", "PHIL"},
    {"PHILLIP", "PHIL"},
    {"RANDOLPH", "RANDY"},
    {"RAYMOND", "RAY"},
    {"REBECCA", "BECKY BECCA"},
    {"RICHARD", "DICK RICK RICKY RICH RICHIE"},
    {"ROBERT", "BOB BOBBY ROB ROBBIE ROBBY BERT"},
    {"RONALD", "RON RONNIE"},
    {"RUSSELL", "RUSS"},
    {"SAMANTHA", "SAM SAMMY"},
    {"SAMUEL", "SAM SAMMY"},
    {"SANDRA", "SANDY"},
    {"SARAH", "SALLY SADIE"},
    {"STANLEY", "STAN"},
    {"STEPHEN", "STEVE STEVIE"},
    {"STEVEN", "STEVE STEVIE"},
    {"SUSAN", "SUE SUSIE SUZY"},
    {"SUZANNE", "SUE SUZY"},
    {"TERESA", "TERRI TESS TESSA"},
    {"THERESA", "TERRI TESS TESSA"},
    {"THEODORE", "TED TEDDY THEO"},
    {"THOMAS", "TOM TOMMY"},
    {"TIMOTHY", "TIM TIMMY"},
    {"VALERIE", "VAL"},
    {"VICTORIA", "VICKY TORI"},
    {"VINCENT", "VINCE VINNY"},
    {"VIRGINIA", "GINNY GINGER"},
    {"WALTER", "WALT WALLY"},
    {"WILLIAM", "BILL BILLY WILL WILLY WILLIE LIAM"},
    {"WINIFRED", "WINNIE"},
    {"ZACHARY", "ZACH ZACK"},
};

using Formals = std::unordered_multimap<std::string_view, std::string_view>;

// Turns the rows round, from nickname to formal name, once at the first call; later calls share
// the same table. It has to be a multimap, because a plain map would keep a single formal name for
// AL.
const Formals& nicknameTable() {
  static const Formals table = [] {
    Formals t;
    for (const GivenName& g : kGivenNames) {
      std::string_view rest = g.nicknames;
      while (!rest.empty()) {
        std::size_t space = rest.find(' ');
        // For the last nickname, space is npos, and substr then takes all that is left.
        t.emplace(rest.substr(0, space), g.formal);
        // The npos case is handled apart because npos + 1 wraps to 0, which would give the same
        // text again and never end the loop.
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

std::vector<std::string_view> formalNames(std::string_view name) {
  // The first element views the caller's own text while the others view the table, so the result
  // must not be used after that text is gone.
  std::vector<std::string_view> out{name};
  // A name that is nobody's nickname gives an empty range, and the result is then the name alone.
  auto [from, to] = nicknameTable().equal_range(name);
  for (auto it = from; it != to; ++it) out.push_back(it->second);
  return out;
}

// Two names agree when their lists of formal names share an entry. BOB and ROB meet at ROBERT. The
// relation does not carry over from one pair to the next: BERT agrees with both ROBERT and ALBERT,
// but those two do not agree, as each stands only for itself.
bool givenNamesAgree(std::string_view a, std::string_view b) {
  // Equal names need no lists, whether the table knows them or not.
  if (a == b) return true;
  std::vector<std::string_view> fa = formalNames(a);
  std::vector<std::string_view> fb = formalNames(b);
  return std::any_of(fa.begin(), fa.end(), [&](std::string_view f) {
    return std::find(fb.begin(), fb.end(), f) != fb.end();
  });
}

}  // namespace pelidor::record
