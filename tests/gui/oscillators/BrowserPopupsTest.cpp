#include "gui/oscillators/BrowserPopups.h"
#include "gui/oscillators/SingleTreeColumn.h"

#include "../EditorFixture.h"
#include "BrowserTree.h"
#include "support/FakeOpener.h"

#include <cstdlib>

namespace
{
/** An editor whose user tables hold a pack whose folder's name a shell would run: it touches the
    file that the variable RYX_TEST_PWNED names. */
class BrowserPopupsTest : public EditorFixture
{
protected:
    BrowserPopupsTest()
    {
        setenv ("RYX_TEST_PWNED", pwned.getFullPathName().toRawUTF8(), 1);
        BrowserTree::touch (table);
        editor = makeEditor();
        editor->showWarning = [this] (const juce::String& title, const juce::String& message) {
            warnings.add (title + ": " + message);
        };
    }

    ~BrowserPopupsTest() override
    {
        editor.reset();
        unsetenv ("RYX_TEST_PWNED");
    }

    /** A right click on file in list, then the menu's one item chosen from the keyboard. */
    static void showInFileManager (juce::Component& list, const juce::File& file)
    {
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent rightClick (juce::Desktop::getInstance().getMainMouseSource(), {4.0f, 4.0f},
                                           juce::ModifierKeys::rightButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f,
                                           0.0f, &list, &list, now, {4.0f, 4.0f}, now, 1, false);
        dynamic_cast<juce::FileBrowserListener&> (list).fileClicked (file, rightClick);
        ASSERT_TRUE (
            runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }));
        auto* menu = juce::Component::getCurrentlyModalComponent();
        menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    }

    /** A column of the table browser's column view. */
    juce::Component& columnList() const { return *editor->tablesBrowser->columnViews[0]->columns[0]; }

    const juce::File pwned = roots.folder().getChildFile ("PWNED");
    const juce::File pack = BrowserTree::mainOsc ("User").getChildFile ("inj$(touch $RYX_TEST_PWNED)");
    const juce::File table = pack.getChildFile ("Table.wav");
    std::unique_ptr<RyxEditor> editor;
    juce::StringArray warnings;
};
} // namespace

TEST_F (BrowserPopupsTest, AFoldersNameNeverRunsAndTheFolderGoesToTheOpenerAsOneArgument)
{
    // A column of the tree view, over the user's tables, in the table browser as its own are.
    auto& tree = *editor->tablesBrowser->treeViews[0];
    SingleTreeColumn treeColumn (tree.filter, tree.thread, pack.getParentDirectory());
    tree.addChildComponent (treeColumn);

    for (auto* list : {&columnList(), static_cast<juce::Component*> (&treeColumn)})
    {
        const FakeOpener opener (0);
        showInFileManager (*list, table);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return !opener.arguments().isEmpty(); }, 5000));
        EXPECT_EQ (opener.arguments(), juce::StringArray ("1", pack.getFullPathName()));
        runMessageLoopFor (200);
        EXPECT_FALSE (pwned.exists()) << "the folder's name ran as a command";
    }
    EXPECT_TRUE (warnings.isEmpty()) << warnings.joinIntoString (" | ");
}

TEST_F (BrowserPopupsTest, AFolderThatIsNotThereOrDidNotOpenIsToldWithItsPath)
{
    auto* list = &columnList();
    {
        // xdg-open's status when it finds no application.
        const FakeOpener opener (3);
        showInFileManager (*list, table);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return warnings.size() == 1; }, 5000));
        EXPECT_EQ (opener.arguments(), juce::StringArray ("1", pack.getFullPathName()));
    }
    {
        // Gone since it was listed.
        const FakeOpener opener (0);
        ASSERT_TRUE (pack.deleteRecursively());
        showInFileManager (*list, table);
        ASSERT_TRUE (runMessageLoopUntil ([&] { return warnings.size() == 2; }, 5000));
        EXPECT_TRUE (opener.arguments().isEmpty());
    }
    EXPECT_EQ (warnings,
               juce::StringArray ("Show in File Manager: No application could open the folder\n" +
                                      pack.getFullPathName(),
                                  "Show in File Manager: There is no folder at\n" + pack.getFullPathName()));
    EXPECT_FALSE (pwned.exists());
}
