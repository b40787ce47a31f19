#include "lsp/open_document.h"

namespace tagwright::lsp {

void OpenDocument::refresh() {
  if (!stale) return;
  bytes.encode(text.text(), charset);
  findings = check::checkTemplate(bytes.bytes(), page, charset);
  stale = false;
}

std::size_t OpenDocument::memoryUse() const {
  std::size_t total = sizeof(*this) + uri.capacity() + path.capacity() + text.memoryUse() +
                      bytes.memoryUse() + findings.capacity() * sizeof(check::Finding);
  for (const check::Finding& f : findings) {
    total += f.messageZh.capacity() + f.messageEn.capacity();
  }
  return total;
}

}  // namespace tagwright::lsp
