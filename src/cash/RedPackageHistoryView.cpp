/*
 * Fills the withdrawal list when the screen is entered. OnEnter clones a row template per record,
 * stacks the rows downwards and sizes the scroll content to fit, while each row's SetInfo turns
 * its record into texts. The records come from the context, so another kind of context gives an
 * empty list.
 */
#include "cash/RedPackageHistoryView.h"

#include "cash/CashViewSupport.h"
#include "cash/RedPackageContexts.h"
#include "locale/LangProxy.h"
#include "platform/core/Clock.h"
#include "util/GameUtil.h"

std::string RedPackageHistoryItem::DateText(std::int64_t bonusT) {
  // bonusT is in milliseconds and the offset in seconds, hence the factor: an offset of 28800 s
  // adds 28800000 ms.
  const std::int64_t local = bonusT + engine::Clock::LocalOffsetSecondsAt(bonusT) * 1000;
  const engine::DateTime t{local, engine::DateTimeKind::Local};
  return GameUtil::Format("{0:D4}/{1:D2}/{2:D2} ", t.Year(), t.Month(), t.Day()) +
         GameUtil::Format("{0:D2}:{1:D2}:{2:D2}", t.Hour(), t.Minute(), t.Second());
}

void RedPackageHistoryItem::SetInfo(const RedrawHistoryData& data) {
  LangProxy* lang = LangProxy::Instance();
  auto text = [lang](const std::string& key, const std::string& name, const std::string& value) {
    std::string out = lang ? lang->getText(key, {{name, value}}) : std::string();
    if (!out.empty()) return out;
    // Before the text table is read: the key with its part filled in.
    out = key;
    const std::string mark = "%" + name + "%";
    // For example "订单号：%id%" with the value A1 becomes "订单号：A1"; only the first mark is replaced.
    if (const auto at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), value);
    return out;
  };
  if (engine::Text* order = orderTxt.get()) order->SetText(text("订单号：%id%", "id", data.redrawM));
  if (engine::Text* date = dateTxt.get()) date->SetText(text("日期：%date%", "date", DateText(data.bonusT)));
  if (engine::Text* value = valueTxt.get())
    value->SetText(TavikTools::GetMoneyString(cashview::Account().redrawCash, false));
}

void RedPackageHistoryView::OnInit() {
  AnimateView::OnInit();
  cashview::Wire(closeBtn, {this, &RedPackageHistoryView::OnCloseClick}, true);
  cashview::Wire(bgBtn, {this, &RedPackageHistoryView::OnCloseClick}, true);
}

void RedPackageHistoryView::OnEnter(const std::shared_ptr<BaseContext>& context) {
  ClearCaches();
  auto* history = dynamic_cast<RedPackageHistoryContext*>(context.get());
  engine::ScrollRect* scroll = scrollRect.get();
  engine::Node* content = scroll ? scroll->content() : nullptr;
  float rowHeight = 0;
  int rows = 0;
  if (history && content) {
    for (const RedrawHistoryData& data : history->datas) {
      engine::Node* row = Instantiate(listItemTemp, content);
      if (!row) break;
      row->SetName(data.redrawM);
      rowHeight = row->rect().sizeDelta().y;
      // Half a row is added to place the row by its middle: with a height of 80, row 0 sits at -40
      // and row 1 at -120.
      row->rect().SetAnchoredPosition({0, -rowHeight * (rows + 0.5f)});
      if (auto* item = row->GetComponent<RedPackageHistoryItem>()) item->SetInfo(data);
      ++rows;
    }
  }
  if (content) {
    engine::Vector2 size = content->rect().sizeDelta();
    // Counts only the rows really made; with none the height is 0.
    size.y = rows * rowHeight;
    content->rect().SetSizeDelta(size);
  }
  // Comes last so that rows and content height are set before the base makes the view active.
  RedPackageViewBase::OnEnter(context);
}
