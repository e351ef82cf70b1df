// The test executables' main. Besides running GoogleTest it fails any test
// during which the framework reported an assertion: in a debug build the
// framework only prints those to std::cerr and carries on, which would let a
// broken precondition pass unnoticed. A module loaded into the process shares
// its standard library, so the module's reports pass through here as well.

#include <gtest/gtest.h>

#if QUELVANE_TEST_WITH_FRAMEWORK
#    include <juce_events/juce_events.h>
#endif

#include <atomic>
#include <iostream>
#include <mutex>
#include <streambuf>
#include <string>

namespace
{
    class AssertionSpotter final : public std::streambuf
    {
    public:
        explicit AssertionSpotter (std::streambuf* forwardTo) : target (forwardTo) {}

        std::streambuf* forwardedTo() const noexcept { return target; }
        int takeCount() noexcept { return count.exchange (0); }

    protected:
        int overflow (int c) override
        {
            if (traits_type::eq_int_type (c, traits_type::eof()))
                return traits_type::not_eof (c);

            const auto ch = traits_type::to_char_type (c);
            return xsputn (&ch, 1) == 1 ? c : traits_type::eof();
        }

        std::streamsize xsputn (const char* text, std::streamsize length) override
        {
            const std::lock_guard lock { mutex };

            for (std::streamsize i = 0; i < length; ++i)
            {
                if (text[i] != '\n')
                {
                    line += text[i];
                    continue;
                }

                if (line.find ("JUCE Assertion failure") != std::string::npos)
                    ++count;

                line.clear();
            }

            return target->sputn (text, length);
        }

        int sync() override { return target->pubsync(); }

    private:
        std::streambuf* target;
        std::mutex mutex;
        std::string line;
        std::atomic<int> count { 0 };
    };

    // Listeners hear OnTestEnd in reverse order of registration, so this one
    // reports before the default printer writes the test's verdict.
    class FailOnFrameworkAssertion final : public testing::EmptyTestEventListener
    {
    public:
        explicit FailOnFrameworkAssertion (AssertionSpotter& s) : spotter (s) {}

        void OnTestStart (const testing::TestInfo&) override { spotter.takeCount(); }

        void OnTestEnd (const testing::TestInfo&) override
        {
            std::cerr.flush();

            if (const auto n = spotter.takeCount(); n > 0)
                ADD_FAILURE() << n << " framework assertion(s) fired during this test (see the log above)";
        }

    private:
        AssertionSpotter& spotter;
    };
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

#if QUELVANE_TEST_WITH_FRAMEWORK
    // In-process tests run on the framework's message thread, as a host's UI
    // thread would be for the plug-in.
    juce::ScopedJuceInitialiser_GUI framework;
#endif

    AssertionSpotter spotter { std::cerr.rdbuf() };
    std::cerr.rdbuf (&spotter);
    testing::UnitTest::GetInstance()->listeners().Append (new FailOnFrameworkAssertion (spotter));

    const auto result = RUN_ALL_TESTS();

    std::cerr.rdbuf (spotter.forwardedTo());
    return result;
}
