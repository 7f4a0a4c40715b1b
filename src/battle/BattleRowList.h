#pragma once
// Fills a list of rows from entries: rows are made from the row template under the list's
// content only while there are more entries than rows; the first (entry count) rows are shown
// and filled in order, the others hidden. Rows are never destroyed.

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "platform/widgets/ScrollRect.h"

namespace battle {

template <class Row, class Entry>
void FillRows(std::vector<engine::Ref<Row>>& rows, const std::vector<Entry>& entries, engine::ScrollRect* list,
              const std::string& rowTemplate) {
  engine::Node* content = list ? (list->content() ? list->content() : list->node()) : nullptr;
  // Rows destroyed behind the view's back (never by the view) are dropped from the list.
  std::erase_if(rows, [](const engine::Ref<Row>& row) { return !row.get(); });
  while (content && rows.size() < entries.size()) {
    engine::Node* made = engine::Templates::Instantiate(rowTemplate, content);
    Row* row = made ? made->GetComponent<Row>() : nullptr;
    if (!row) {
      engine::Log::Error("battle: the row template " + rowTemplate + " gives no row");
      if (made) engine::Node::Destroy(made);
      break;
    }
    rows.emplace_back(row);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Row* row = rows[i].get();
    const bool shown = i < entries.size();
    row->node()->SetActive(shown);
    if (shown) row->SetInfo(entries[i]);
  }
}

}  // namespace battle
