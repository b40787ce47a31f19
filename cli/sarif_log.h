// The findings of `check` as a SARIF 2.1.0 log, the format code-scanning
// services take in.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cli/check_report.h"
#include "cli/json_stream.h"
#include "cli/user_language.h"

namespace tagwright::cli {

// The URI of a reported path: relative to `workingFolder` (both absolute or
// made so), with '/' separators and every byte outside the URI's unreserved
// characters percent-encoded; "-" (standard input) stays "-". A path on
// another drive becomes a file: URI.
std::string artifactUri(const std::string& path, const std::string& workingFolder);

// One run of tagwright-cli: every rule in tool.driver.rules, one result per
// finding with its rule, level, message and physical location (artifact URI,
// start line and column; columns count characters).
// The page kind of each template as JSON: [{"path", "page", "reason"}] (the
// JSON report's "pages", the SARIF run's properties.pages).
Json pagesJson(const std::vector<ReportedPage>& pages);

std::unique_ptr<FindingReport> makeSarifReport(std::ostream& out, Language language,
                                               const std::string& workingFolder);

}  // namespace tagwright::cli
