// Replies of every shape through the transport's reply reading: cut and edited envelopes,
// before and after the cipher. Each ends in exactly one message of its operation, a record
// or the failure form, and nothing escapes.

#include <gtest/gtest.h>

#include "Mutations.h"
#include "ServiceTestSupport.h"
#include "service/TavikHttp.h"
#include "service/TavikRecords.h"

namespace servicetest {
namespace {

class ServiceReplyFuzzTest : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    UseService("http://127.0.0.1:9/next/api/app/fc/");
    TavikHttp::inst().Init();
  }
  // The reply body through Complete; the number of messages it posted.
  std::size_t Feed(OPERATION op, const std::string& body) {
    auto inbox = Listen(op);
    engine::HttpResponse response;
    response.status = 200;
    response.body = body;
    EXPECT_NO_THROW(TavikHttp::inst().Complete(op, response)) << body;
    return inbox->got.size();
  }
};

TEST_F(ServiceReplyFuzzTest, EveryMutatedReplyEndsInOneMessage) {
  const std::string envelopes[] = {
      R"({"code":200,"msg":"","data":{"id":7,"token":"abc","newUser":true,"total":12,"redraw":10000}})",
      R"({"code":200,"msg":"","data":[{"redrawM":"R1","bonusT":1772366400000},{"redrawM":"R2","bonusT":1}]})",
      R"({"code":500,"msg":"x","data":null})",
  };
  const OPERATION ops[] = {OPERATION::START_USER_ACCOUNT, OPERATION::REDRAW_HISTORY, OPERATION::QUERY_REWARD};
  testsupport::Mutator mutator(1234);
  for (int e = 0; e < 3; ++e) {
    const std::string& plain = envelopes[e];
    const std::string cipher = AesUtil::encryptWithAES(kKey, plain, kIv);
    for (std::size_t n : testsupport::CutLengths(plain.size(), 7)) {
      const std::string cut = plain.substr(0, n);
      ASSERT_EQ(Feed(ops[e], "\"" + AesUtil::encryptWithAES(kKey, cut, kIv) + "\""), 1u) << cut;
    }
    for (int i = 0; i < 150; ++i) {
      const std::string edited = mutator.Mutate(plain);
      ASSERT_EQ(Feed(ops[e], "\"" + AesUtil::encryptWithAES(kKey, edited, kIv) + "\""), 1u) << edited;
      const std::string broken = mutator.Mutate(cipher);
      ASSERT_EQ(Feed(ops[e], broken), 1u) << broken;
    }
  }
}

}  // namespace
}  // namespace servicetest
