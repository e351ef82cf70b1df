#include "processor/QuelvaneProcessor.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
    const juce::Identifier parameterType { "PARAM" };
    const juce::Identifier idProperty { "id" };
    const juce::Identifier valueProperty { "value" };

    // The text that getXmlFromBinary would parse: after the magic number and
    // the length, up to the length, the end of the data or a zero byte.
    // Empty when there is no such text, which that function refuses itself.
    std::string_view textOfChunk (const void* data, int sizeInBytes) noexcept
    {
        if (sizeInBytes <= 8)
            return {};

        const auto* bytes = static_cast<const char*> (data);
        const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));

        if (length <= 0)
            return {};

        const std::string_view text { bytes + 8, static_cast<size_t> (juce::jmin (sizeInBytes - 8, length)) };
        return text.substr (0, text.find ('\0'));
    }

    // The framework's UTF-8 decoding steps over the bytes that a multi-byte
    // lead announces without looking at them, so its XML parser runs past the
    // end of a text whose last character is cut short.
    bool isWellFormedUtf8 (std::string_view text) noexcept
    {
        for (size_t i = 0; i < text.size(); ++i)
        {
            const auto lead = static_cast<juce::uint8> (text[i]);
            const auto continuations = lead < 0x80 ? 0 : lead < 0xc2 ? -1 : lead < 0xe0 ? 1 : lead < 0xf0 ? 2 : lead < 0xf5 ? 3 : -1;

            if (continuations < 0)
                return false;

            for (auto end = i + static_cast<size_t> (continuations); i < end;)
                if (++i >= text.size() || (static_cast<juce::uint8> (text[i]) & 0xc0) != 0x80)
                    return false;
        }

        return text.empty() || juce::CharPointer_UTF8::isValidString (text.data(), static_cast<int> (text.size()));
    }

    // The framework's XML parser expands the entities of a document type
    // declaration by recursion without a limit, so an entity that names
    // itself overflows the stack. The state never declares a document type,
    // and untrusted XML is safest read without one.
    bool declaresDocumentType (std::string_view text) noexcept
    {
        constexpr std::string_view declaration = "<!doctype";

        const auto sameLetterIgnoringCase = [] (char fromText, char fromDeclaration)
        {
            return (fromText >= 'A' && fromText <= 'Z' ? static_cast<char> (fromText - 'A' + 'a') : fromText) == fromDeclaration;
        };

        return std::search (text.begin(), text.end(), declaration.begin(), declaration.end(), sameLetterIgnoringCase) != text.end();
    }

    // A chunk whose text the framework's parser cannot read safely is not one
    // of ours: it is refused before anything decodes it.
    bool isSafeToParse (const void* data, int sizeInBytes)
    {
        const auto text = textOfChunk (data, sizeInBytes);
        return isWellFormedUtf8 (text) && ! declaresDocumentType (text);
    }

    bool namesAParameterOf (const juce::ValueTree& child, const juce::AudioProcessor& processor)
    {
        const auto& parameters = processor.getParameters();

        return std::any_of (parameters.begin(), parameters.end(), [&] (auto* parameter)
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            return ranged != nullptr && child[idProperty] == ranged->paramID;
        });
    }

    // The parameter tree reads the first of a parameter's "value" attributes,
    // and the framework limits it to the range, which a NaN passes straight
    // through into the parameter: a "value" that does not read as a number
    // counts as no value, which means the default. Repeated "value"
    // attributes (not well-formed, but the framework's parser takes them)
    // would be written back as the last one's text, not the value in force,
    // so only the first is kept. A parameter's other attributes keep their order.
    void keepOneValuePerParameter (juce::ValueTree& restored, const juce::AudioProcessor& processor)
    {
        for (auto child : restored)
        {
            if (! namesAParameterOf (child, processor))
                continue;

            const auto firstValue = child[valueProperty];
            const auto valueIsNumber = firstValue.isVoid() || ! std::isnan (static_cast<double> (firstValue));
            int numValues = 0;

            for (int i = 0; i < child.getNumProperties(); ++i)
                numValues += child.getPropertyName (i) == valueProperty ? 1 : 0;

            if (valueIsNumber && numValues <= 1)
                continue;

            std::vector<std::pair<juce::Identifier, juce::var>> kept;
            bool valueKept = false;

            for (int i = 0; i < child.getNumProperties(); ++i)
            {
                const auto name = child.getPropertyName (i);

                if (name == valueProperty)
                {
                    if (std::exchange (valueKept, true) || ! valueIsNumber)
                        continue;
                }

                kept.emplace_back (name, child[name]);
            }

            child.removeAllProperties (nullptr);

            for (const auto& [name, value] : kept)
                child.setProperty (name, value, nullptr);
        }
    }

    // The parameter tree gives a parameter that a restored state does not name
    // a fresh child with no value, which sets it to its default. A chunk that
    // leaves a parameter out means "unchanged", so carry the current value over.
    void keepUnnamedParameters (juce::ValueTree& restored, const juce::AudioProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);

            if (ranged == nullptr || restored.getChildWithProperty (idProperty, ranged->paramID).isValid())
                continue;

            juce::ValueTree child { parameterType };
            child.setProperty (idProperty, ranged->paramID, nullptr);
            child.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);
            restored.appendChild (child, nullptr);
        }
    }
}

void QuelvaneProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (const auto xml = apvts.copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void QuelvaneProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! isSafeToParse (data, sizeInBytes))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    // The tag is compared ignoring letter case, as hasTagName would, but
    // without its debug assertion: such a tag is accepted silently.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);
    keepOneValuePerParameter (restored, *this);
    keepUnnamedParameters (restored, *this);
    apvts.replaceState (restored);
}
