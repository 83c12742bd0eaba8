// The wire schema's field numbers, types and names, seen through the bytes and the JSON text the
// generated classes produce: the collector reads exactly these. The checked-in dumps were worked
// out from the field tables by hand, not printed by this code, so any change of a number, type
// or name in event.proto fails here.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include "game/data/buffer/StoredFormats.h"
#include "game/data/event.pb.h"
#include "tests/game/data/WireDump.h"

namespace Nox::Data::Buffer::testing {
namespace {

using Nox::Data::testing::Bytes;
using Nox::Data::testing::Hex;
using Nox::Data::testing::ReadHexDump;
using Nox::Data::testing::ReadWireFile;

// One message with both of its expected forms. Make returns the general Message type, so that a
// single table can hold rows of different message types.
struct EncodingRow {
    std::string Name;
    std::function<std::unique_ptr<google::protobuf::Message>()> Make;
    std::string Hex;
    std::string Json;
};

// Wraps a filling function into one that makes a new T, fills it and returns it. T has to be named
// by the caller, because it cannot be deduced from a lambda.
template <class T>
std::function<std::unique_ptr<google::protobuf::Message>()> Build(std::function<void(T&)> fill) {
    // Copies `fill`, because the returned function is called long after this parameter is gone.
    return [fill] {
        auto message = std::make_unique<T>();
        fill(*message);
        return message;
    };
}

// Checks both forms of every row, so a changed number or type shows in the bytes and a changed
// name in the JSON text.
TEST(EventSchema, EncodesFieldsByNumberTypeAndName) {
    // The hex can be worked out by hand: a tag is the field number times 8 plus the wire type, 0
    // for varints, 1 for eight-byte values and 2 for anything with a length. So 1a is 26, field 3
    // with a length, and the 00 after it says the record is empty. 30 06 is field 6 as a varint
    // holding 6, and 19 is field 3 with eight bytes. A varint carries seven bits per byte, lowest
    // first, which makes 500000000 the five bytes 80 ca b5 ee 01.
    const std::vector<EncodingRow> rows = {
        {"an empty content record is still written",
         Build<event::Event>([](auto& e) { e.mutable_content(); }), "1a00", R"({"content":{}})"},
        {"a numeric zero is absent", Build<event::EventValue>([](auto& v) {
             v.set_key("k");
             v.set_numericvalue(0.0);
         }),
         "0a016b", R"({"key":"k"})"},
        {"a text value is field 2", Build<event::EventValue>([](auto& v) {
             v.set_key("k");
             v.set_stringvalue("v");
         }),
         "0a016b120176", R"({"key":"k","stringValue":"v"})"},
        {"a number is a little-endian double in field 3", Build<event::EventValue>([](auto& v) {
             v.set_key("k");
             v.set_numericvalue(0.5);
         }),
         "0a016b19000000000000e03f", R"({"key":"k","numericValue":0.5})"},
        {"a client with zero minutes and sessions writes neither",
         Build<event::Client>([](auto& c) {
             c.set_minutessincelastsession(0);
             c.set_sessioncount(0);
         }),
         "", "{}"},
        {"client minutes are field 6 (5 is unused) and int64 is quoted in JSON",
         Build<event::Client>([](auto& c) {
             c.set_minutessincelastsession(6);
             c.set_sessioncount(2);
         }),
         "30063802", R"({"minutesSinceLastSession":"6","sessionCount":2})"},
        {"the epoch is an empty timestamp", Build<event::Timestamp>([](auto&) {}), "", "{}"},
        {"half a second after the epoch", Build<event::Timestamp>([](auto& t) {
             t.set_seconds(0);
             t.set_nanos(500'000'000);
         }),
         "1080cab5ee01", R"({"nanos":500000000})"},
        {"a timestamp reads as an object, seconds quoted", Build<event::Timestamp>([](auto& t) {
             t.set_seconds(5);
             t.set_nanos(100);
         }),
         "080510"
         "64",
         R"({"seconds":"5","nanos":100})"},
        {"a negative int32 takes ten bytes",
         Build<event::IndexedString>([](auto& s) { s.set_index(-1); }), "08ffffffffffffffffff01",
         R"({"index":-1})"},
        {"fields are written in number order", Build<event::Event>([](auto& e) {
             e.mutable_referrer()->set_clickid("c");
             e.mutable_product()->set_previousviewtype("p");
             e.set_name("n");
         }),
         "0a016e"
         "3a036201"
         "70"
         "42033a0163",
         R"({"name":"n","product":{"previousViewType":"p"},"referrer":{"clickid":"c"}})"},
        {"repeated records follow list order", Build<event::EventSeq>([](auto& s) {
             s.add_events()->set_name("a");
             s.add_events()->set_name("b");
             s.mutable_timesent()->set_seconds(1);
         }),
         "0a030a0161"
         "0a030a0162"
         "12020801",
         R"({"events":[{"name":"a"},{"name":"b"}],"timeSent":{"seconds":"1"}})"},
        {"'#' is written as an escape, also after a backslash",
         Build<event::EventValue>([](auto& v) { v.set_key("#\\#!#"); }), "0a05235c232123",
         R"({"key":"\u0023\\\u0023!\u0023"})"},
        {"hardware has subType, software has subtype", Build<event::Device>([](auto& d) {
             d.mutable_hardware()->set_subtype("a");
             d.mutable_software()->set_subtype("b");
         }),
         "1203120161"
         "22031a0162",
         R"({"hardware":{"subType":"a"},"software":{"subtype":"b"}})"},
    };
    for (const auto& row : rows) {
        // Names the row in a failure, as all rows share the two checks below.
        SCOPED_TRACE(row.Name);
        const auto message = row.Make();
        EXPECT_EQ(Hex(message->SerializeAsString()), row.Hex);
        EXPECT_EQ(ToJson(*message), row.Json);
    }
}

// Every field of every message set, each text field holding its own name (wire/all_fields.hex
// and wire/all_fields.json tell field by field what they hold).
event::EventSeq EveryField() {
    // The order of the calls for different fields has no effect on the result, since fields are
    // written in number order. The order of repeated entries does count and has to match the
    // dumps.
    event::EventSeq sequence;
    auto& e = *sequence.add_events();
    e.set_name("name");
    e.set_type("type");
    auto& content = *e.mutable_content();
    content.set_id("id");
    content.set_type("type");
    content.set_revision("revision");
    auto& text = *e.add_eventvalues();
    text.set_key("key");
    text.set_stringvalue("stringValue");
    // A negative double, so the sign bit is covered along with the plain 0.5 of the next entry.
    text.set_numericvalue(-2.5);
    auto& number = *e.add_eventvalues();
    number.set_key("half");
    number.set_numericvalue(0.5);
    e.mutable_time()->set_seconds(1'796'083'200);
    e.mutable_time()->set_nanos(123'456'700);

    auto& client = *e.mutable_client();
    client.set_id("id");
    client.set_userid("userId");
    client.set_sessionid("sessionId");
    auto& device = *client.mutable_device();
    device.set_ua("ua");
    auto& hardware = *device.mutable_hardware();
    hardware.set_type("type");
    hardware.set_subtype("subType");
    hardware.set_manufacturer("manufacturer");
    hardware.set_platform("platform");
    device.mutable_os()->set_name("name");
    device.mutable_os()->set_version("version");
    auto& software = *device.mutable_software();
    software.set_name("name");
    software.set_type("type");
    software.set_subtype("subtype");
    software.set_version("version");
    // Larger than 32 bits can hold, so narrowing this field to an int32 would change the dumps.
    client.set_minutessincelastsession(5'000'000'000);
    client.set_sessioncount(7);
    auto& experiment = *client.add_experiments();
    experiment.set_experimentid("experimentId");
    experiment.set_variantid("variantId");
    experiment.set_projectid("projectId");
    // The second entry has only its id, which shows both the list order and that unset fields
    // leave no trace.
    client.add_experiments()->set_experimentid("second");

    auto& product = *e.mutable_product();
    product.set_name("name");
    product.set_version("version");
    product.set_platform("platform");
    product.set_sdkname("sdkName");
    product.set_sdkversion("sdkVersion");
    product.set_url("url");
    auto& below = *product.add_triggerposition();
    // A negative index takes the ten-byte varint form, here inside a nested record.
    below.set_index(-2);
    below.set_name("below");
    auto& first = *product.add_triggerposition();
    first.set_index(1);
    first.set_name("first");
    product.set_family("family");
    product.set_viewid("viewId");
    product.set_previousviewid("previousViewId");
    product.set_viewtype("viewType");
    product.set_previousviewtype("previousViewType");

    auto& referrer = *e.mutable_referrer();
    referrer.set_url("url");
    referrer.set_medium("medium");
    referrer.set_source("source");
    referrer.set_campaign("campaign");
    referrer.set_term("term");
    referrer.set_content("content");
    referrer.set_clickid("clickid");

    sequence.add_events()->set_name("second");
    // Seconds below zero with positive nanos: -1 s plus 999999900 ns is 100 ns before the epoch.
    sequence.mutable_timesent()->set_seconds(-1);
    sequence.mutable_timesent()->set_nanos(999'999'900);
    return sequence;
}

// Removes only line ends at the very end of the text, in either style, so that a text file's
// closing line break does not count as a difference from the JSON. Line breaks further in stay and
// would still fail the comparison.
std::string WithoutLineEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

TEST(EventSchema, EveryFieldEncodesAsTheCheckedInDumps) {
    const auto sequence = EveryField();
    // Both sides are turned into hex, so a failure prints readable digits and the layout of the
    // dump file does not matter.
    EXPECT_EQ(Hex(sequence.SerializeAsString()), Hex(ReadHexDump("all_fields.hex")));
    EXPECT_EQ(ToJson(sequence), WithoutLineEnd(ReadWireFile("all_fields.json")));
}

// The opposite direction to the test above: the dumps are parsed and the messages compared field
// by field. An error in only the reading or only the writing direction is thus told apart.
TEST(EventSchema, TheCheckedInDumpsDecodeToEveryField) {
    const auto expected = EveryField();
    google::protobuf::util::MessageDifferencer differencer;
    std::string differences;
    // The differencer writes into this string on each Compare, so it must live as long as the
    // comparisons do.
    differencer.ReportDifferencesToString(&differences);

    event::EventSeq fromBytes;
    // Stops here on failure, since comparing a half-read message would only add noise.
    ASSERT_TRUE(fromBytes.ParseFromString(ReadHexDump("all_fields.hex")));
    EXPECT_TRUE(differencer.Compare(expected, fromBytes)) << differences;
    // Empties the text so that a failure below shows only what the JSON form got wrong.
    differences.clear();

    event::EventSeq fromJson;
    const auto status =
        google::protobuf::util::JsonStringToMessage(ReadWireFile("all_fields.json"), &fromJson);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_TRUE(differencer.Compare(expected, fromJson)) << differences;
}

// Fields of numbers this schema does not know survive a parse and are written again after the
// known fields, at any depth (here one in Client's unused number 5).
TEST(EventSchema, KeepsUnknownFieldsAfterTheKnownOnes) {
    // The tag is 99 times 8, or 792, which as a varint is 98 06; the 07 after it is the value.
    const auto unknownTop = std::string("980607");  // field 99, varint 7
    // 32 is field 6 with a length of 3, the client record of Event. Inside it, 2a is field 5 with
    // a length of 1, and 78 is the letter x.
    const auto client = std::string(
        "3203"
        "2a0178");  // client { field 5: "x" }
    event::Event parsed;
    // The unknown field comes first in the input, so the check at the end can see it move behind
    // the known ones.
    ASSERT_TRUE(parsed.ParseFromString(Bytes(unknownTop + "0a016e" + client)));
    EXPECT_EQ(parsed.name(), "n");
    // The unknown field inside the client stays in its own record, while the one of the event
    // itself goes to the end.
    EXPECT_EQ(Hex(parsed.SerializeAsString()), "0a016e" + client + unknownTop);
}

TEST(EventSchema, JsonFormReadsBackToTheSameEvent) {
    event::Event original;
    // Holds a '#' and a backslash side by side, the characters that need escaping in the JSON
    // text.
    original.set_name("level-3 #!# \\#");
    // An empty record that is present must not be lost on the way: it is written as {} in JSON and
    // must be present again after reading.
    original.mutable_content();
    original.mutable_time()->set_seconds(1'700'000'000);
    original.mutable_time()->set_nanos(123'456'700);
    original.mutable_client()->set_minutessincelastsession(-4);
    auto* value = original.add_eventvalues();
    value->set_key("k");
    value->set_numericvalue(-2.25);
    const auto json = ToJson(original);
    // ToJson must keep a whole event on a single line.
    EXPECT_EQ(json.find('\n'), std::string::npos);

    const auto read = ParseEventJson(json);
    ASSERT_TRUE(read.Event) << read.Error;
    // Comparing the bytes also catches a lost empty content record, which would show as a missing
    // 1a00.
    EXPECT_EQ(Hex(read.Event->SerializeAsString()), Hex(original.SerializeAsString()));
}

}  // namespace
}  // namespace Nox::Data::Buffer::testing
