// What a host reads from the factory before it creates anything: the maker,
// the three classes in their three forms, their IDs, and the compatibility
// answer.

#include "HostExpectations.h"
#include "host/TestHost.h"

#include <pluginterfaces/base/iplugincompatibility.h>
#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

using namespace quelvane::test;
using namespace Steinberg;

namespace
{
    // Each call asks the loaded module for its factory afresh and hands it back as an IPtr.
    IPtr<IPluginFactory> factory() { return builtModule().getFactory().get(); }

    template <typename Info>
    std::array<char, 16> idOf (const Info& info)
    {
        std::array<char, 16> bytes {};
        std::copy (std::begin (info.cid), std::end (info.cid), bytes.begin());
        return bytes;
    }

    // One row per factory class, indexed in the order getClassInfo uses. idWord1 and idWord2 are
    // the first two words of the ID; the last two are always makerCode and pluginCode.
    struct ExpectedClass
    {
        int32 index;
        const char* category;
        const char* subCategories;
        uint32 idWord1;
        uint32 idWord2;
    };

    // The rows are the audio processor, its controller and the compatibility class. Only the
    // compatibility class has empty subcategories, and the controller's second word matches the ID
    // the component names in ControllerTests.
    constexpr ExpectedClass expectedClasses[] {
        { 0, "Audio Module Class", "Fx", 0xABCDEF01, 0x9182FAEB },
        { 1, "Component Controller Class", "Fx", 0xABCDEF01, 0x1234ABCD },
        { 2, "Plugin Compatibility Class", "", 0xABCDEF01, 0xC0DEF00D },
    };

    // Test names say which class a case looks at: its category, run together.
    std::ostream& operator<< (std::ostream& out, const ExpectedClass& expected)
    {
        // For example "Component Controller Class" prints as "ComponentControllerClass".
        std::string name (expected.category);
        std::erase (name, ' ');
        return out << name;
    }
}

TEST (Factory, InformationNamesTheMakerWithAnEmptyEmailAndOnlyTheUnicodeFlag)
{
    // The garbage fill makes any field the factory leaves untouched fail the padding checks.
    auto info = filledWithGarbage<PFactoryInfo>();
    ASSERT_EQ (factory()->getFactoryInfo (&info), kResultOk);

    EXPECT_EQ (fieldText (info.vendor), "Vorlen Audio");
    EXPECT_EQ (fieldText (info.url), "https://www.vorlen-audio.example");
    EXPECT_TRUE (isZeroPadded (info.vendor));
    EXPECT_TRUE (isZeroPadded (info.url));
    // Every byte of email must be zero, so the field is both empty and fully padded.
    EXPECT_TRUE (std::all_of (std::begin (info.email), std::end (info.email), [] (char c) { return c == 0; }));
    // 16 is PFactoryInfo::kUnicode (1 << 4) alone; any other flag bit set would change the value.
    EXPECT_EQ (info.flags, 16);
}

TEST (Factory, ListsExactlyThreeClasses)
{
    EXPECT_EQ (factory()->countClasses(), 3);
}

//==============================================================================
namespace
{
    /** The field holds `expected` (ASCII, compared in the field's own
        character type) followed by nothing but zeros.
    */
    template <typename Char, std::size_t size>
    void expectText (const Char (&field)[size], std::string_view expected)
    {
        // Widens each ASCII character into Char, so the same helper checks char fields
        // (PClassInfo, PClassInfo2) and UTF-16 fields (PClassInfoW).
        EXPECT_EQ (fieldText (field), std::basic_string<Char> (expected.begin(), expected.end()));
        EXPECT_TRUE (isZeroPadded (field)) << expected;
    }

    template <typename Info>
    void expectCommonFields (const Info& info, const ExpectedClass& expected)
    {
        EXPECT_EQ (idOf (info), classIdBytes (expected.idWord1, expected.idWord2));
        // 0x7FFFFFFF is the SDK's kManyInstances cardinality.
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        expectText (info.category, expected.category);
        expectText (info.name, "Quelvane");
    }

    /** The extended and the Unicode form carry the same fields. */
    template <typename Info>
    void expectAllFields (const Info& info, const ExpectedClass& expected)
    {
        expectCommonFields (info, expected);
        // classFlags must be zero in both the extended and the Unicode form.
        EXPECT_EQ (info.classFlags, 0u);
        expectText (info.subCategories, expected.subCategories);
        expectText (info.vendor, "Vorlen Audio");
        expectText (info.version, "1.0.1");
        expectText (info.sdkVersion, "VST 3.7.12");
    }
}

class FactoryClass : public testing::TestWithParam<ExpectedClass>
{
};

TEST_P (FactoryClass, BasicFormCarriesIdCategoryNameAndCardinality)
{
    auto info = filledWithGarbage<PClassInfo>();
    ASSERT_EQ (factory()->getClassInfo (GetParam().index, &info), kResultOk);
    expectCommonFields (info, GetParam());
}

TEST_P (FactoryClass, ExtendedFormAddsSubCategoriesVendorVersionsAndNoFlags)
{
    // U::cast gives null when the factory lacks IPluginFactory2, and the assertion turns that into
    // a failure.
    auto factory2 = U::cast<IPluginFactory2> (factory());
    ASSERT_NE (factory2, nullptr);

    auto info = filledWithGarbage<PClassInfo2>();
    ASSERT_EQ (factory2->getClassInfo2 (GetParam().index, &info), kResultOk);
    expectAllFields (info, GetParam());
}

TEST_P (FactoryClass, UnicodeFormCarriesTheSameValues)
{
    auto factory3 = U::cast<IPluginFactory3> (factory());
    ASSERT_NE (factory3, nullptr);

    auto info = filledWithGarbage<PClassInfoW>();
    ASSERT_EQ (factory3->getClassInfoUnicode (GetParam().index, &info), kResultOk);
    expectAllFields (info, GetParam());
}

TEST_P (FactoryClass, IdEndsWithTheMakerAndPluginCodesInReadingOrder)
{
    PClassInfo info {};
    ASSERT_EQ (factory()->getClassInfo (GetParam().index, &info), kResultOk);

    // Bytes 8 to 15 hold the last two ID words, which must read as the maker code and then the
    // plug-in code, each with its first character first.
    EXPECT_EQ (std::string (info.cid + 8, info.cid + 16), "VrlnQlvn");
}

INSTANTIATE_TEST_SUITE_P (Classes, FactoryClass, testing::ValuesIn (expectedClasses));

//==============================================================================
// The packaged client indexed its class table with whatever the host passed.
class FactoryClassIndex : public testing::TestWithParam<int32>
{
};

// Each out-of-range index must get kInvalidArgument from all three getters, with no read of the
// class table.
TEST_P (FactoryClassIndex, OutsideTheTableIsRefusedInEveryForm)
{
    const auto index = GetParam();
    auto factory3 = U::cast<IPluginFactory3> (factory());
    ASSERT_NE (factory3, nullptr);

    PClassInfo info {};
    PClassInfo2 info2 {};
    PClassInfoW infoW {};

    EXPECT_EQ (factory3->getClassInfo (index, &info), kInvalidArgument);
    EXPECT_EQ (factory3->getClassInfo2 (index, &info2), kInvalidArgument);
    EXPECT_EQ (factory3->getClassInfoUnicode (index, &infoW), kInvalidArgument);
}

// Covers just past each end (-1 and 3), one and many past the end, and the int32 extremes.
INSTANTIATE_TEST_SUITE_P (OutOfRange, FactoryClassIndex, testing::Values (-1, 3, 4, 1000, INT_MIN, INT_MAX));

//==============================================================================
TEST (CompatibilityClass, AnswersAnEmptyJsonArrayOnEveryCall)
{
    const auto& module = builtModule();
    // The class is found by its category instead of by a fixed index, and then created through the
    // factory.
    auto compatibility = module.getFactory().createInstance<IPluginCompatibility> (
        findClass (module.getFactory(), "Plugin Compatibility Class").ID());
    ASSERT_NE (compatibility, nullptr);

    // Each call writes into a fresh stream, so the second call must give the same answer on its
    // own and cannot rely on bytes left by the first.
    for (int call = 0; call < 2; ++call)
    {
        auto stream = makeStream();
        EXPECT_EQ (compatibility->getCompatibilityJSON (stream.get()), kResultOk);
        // The output must be exactly the two bytes '[' and ']', with no whitespace and no
        // terminator.
        EXPECT_EQ (bytesWritten (*stream), (Bytes { '[', ']' })) << "call " << call;
    }
}
