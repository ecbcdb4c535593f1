#pragma once

#include "core/RyxModulationDestination.h"
#include "core/RyxModulationSource.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** One modulation-matrix document ("MacroMatrix" or "ModMatrix"): a value tree of "connection"
    rows naming a source, a destination, a depth and how the one modulates the other, with the
    sources and destinations the rows may name and a cached destination menu.

    The synthesiser owns the two documents; every RyxModulationMatrix serving a document holds a
    reference and follows its tree. All operations run on the message thread. */
class MatrixTree : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<MatrixTree>;

    static constexpr int defaultRowCount = 16;
    static constexpr const char* modMatrixType = "ModMatrix";
    static constexpr const char* macroMatrixType = "MacroMatrix";
    /** The first menu item, which stands for "no destination"; destination d is item d + 2. */
    static constexpr int noDestinationItemId = 1;
    static constexpr int firstDestinationItemId = 2;

    struct IDs
    {
        static inline const juce::Identifier connection{"connection"};
        static inline const juce::Identifier source{"source"};
        static inline const juce::Identifier dest{"dest"};
        static inline const juce::Identifier depth{"depth"};
        static inline const juce::Identifier invert{"invert"};
        static inline const juce::Identifier active{"active"};
        static inline const juce::Identifier readonlysource{"readonlysource"};
        static inline const juce::Identifier readonlydestination{"readonlydestination"};
        static inline const juce::Identifier hidden{"hidden"};
    };

    /** A document of the given type, padded to rowCount default rows. */
    explicit MatrixTree (const juce::Identifier& type, int rowCount = defaultRowCount);

    /** Appends default rows until the document has rowCount rows; never removes any. */
    void addMissingConnections();

    /** Fills a row (appending one when the index is past the end) with a fresh connection. */
    void setConnection (int row, const juce::String& source, const juce::String& dest, float depth);

    /** The first row naming neither a source nor a destination; −1 when every row is in use. */
    int findFreeConnection() const;

    /** The rows whose property equals value, in row order. */
    juce::Array<int> findConnections (const juce::Identifier& property, const juce::var& value) const;

    /** Restores the document from parent's child element of the document's type: its first
        rowCount rows not marked hidden, padded to rowCount, replace the old tree at once, so the
        matrices rebuild once, from the final rows. Without such a child only the padding runs. */
    void restoreFromXml (const juce::XmlElement& parent);

    /** The destination menu: item 1 a line of dashes, then destinations under their sections. */
    juce::PopupMenu buildTargetMenu();

    /** Lists a source unless one of that name is listed (matrices call this as they register). */
    void addSource (RyxModulationSource* source);
    /** Lists a destination unless it, or one of that name, is listed. */
    void addDestination (RyxModulationDestination* destination);

    juce::ValueTree tree;
    juce::Array<RyxModulationSource*> sources;
    juce::Array<RyxModulationDestination*> destinations;
    const int rowCount;

private:
    static juce::ValueTree createDefaultRow();
    static void padRows (juce::ValueTree& document, int rowCount);

    juce::StringArray menuTexts;
    juce::PopupMenu menu;

    JUCE_DECLARE_NON_COPYABLE (MatrixTree)
};

/** The 28 section names that group destinations in menus: "Osc 1" … "EQ ". */
juce::StringArray getModulationSectionNames();
