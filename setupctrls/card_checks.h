#pragma once
// The faults of a card's description as a card maker's tools show them: what the reader refuses
// (errors) and, in a description that reads, what reads but cannot work as its author means
// (warnings): a circle off the photograph, a list with more items than its jumper has settings,
// a panel no circle shows, a supporter nothing starts. Each is placed at the property or object
// it concerns.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/streaming.h"

namespace jumpersetup {

struct TPageClass;

enum class TFaultSeverity { Error, Warning };

struct TCardFault {
  int Line = 0, Column = 0; // as the reader counts them (columns in bytes)
  TFaultSeverity Severity = TFaultSeverity::Error;
  std::string Message;
  std::string Component; // the name of the component concerned; empty for none or one unnamed
  std::string Property;  // its property concerned; empty when it is the object's own
  bool operator==(const TCardFault&) const = default;
};

// A fault as compilers print theirs, so that an editor goes to it:
// "FILE:LINE:COLUMN: error: message", or "warning:". Every part is shown printable.
std::string FaultLine(const std::string& File, const TCardFault& Fault);

// The faults of a description's text read as a page of TCardForm, with its pictures from
// `Pictures` (empty: the program's own embedded data): the errors first, in the order the reader
// meets them, at most MostFaults; when there are none, the warnings, in the order of the text, at
// most MostFaults as well. Nothing is shown, and nothing of the page stays behind.
std::vector<TCardFault> CheckCard(const std::string& Text, TResourceReader Pictures = {},
                                  size_t MostFaults = 20);
// The same, read as a page of a card's own form class.
std::vector<TCardFault> CheckCard(const std::string& Text, TResourceReader Pictures,
                                  const TPageClass& Page, size_t MostFaults = 20);

// The warnings alone, of a root read without a fault together with where its text put each
// component: in the order of the text.
std::vector<TCardFault> CheckMeaning(TComponent& Root, const TSourceMap& Places);

} // namespace jumpersetup
