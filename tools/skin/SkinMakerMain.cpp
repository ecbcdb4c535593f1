// Draws our own skin "Default" and writes it into the skins folder: the data folder's "GUI" unless
// --skins names another. Also writes the about box's pictures as C++ data for the plug-in
// (--about-source), as PNG files (--about-png), a contact sheet of every image (--sheet) and
// previews of the editor and its pages with their controls in place (--preview).
//
//   ryx_skin [--skins <folder>] [--about-source <folder>] [--about-png <folder>] [--sheet <png>]
//            [--preview <folder>] [--fonts <Virelo Future ttf> <PF Tempesta Five ttf>] [--licence <file>]
#include "AboutArt.h"
#include "AboutImageSource.h"
#include "ContactSheet.h"
#include "DefaultSkin.h"
#include "SkinPreview.h"
#include "core/DataFolders.h"
#include "platform/AppSupportRoots.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
juce::File argumentFile (const juce::StringArray& args, const juce::String& option, int index = 1)
{
    const auto at = args.indexOf (option);
    if (at < 0 || at + index >= args.size())
        return {};
    return juce::File::getCurrentWorkingDirectory().getChildFile (args[at + index]);
}

int fail (const juce::String& message)
{
    std::cerr << "ryx_skin: " << message << std::endl;
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto future =
        args.contains ("--fonts") ? argumentFile (args, "--fonts", 1) : juce::File (RYX_SKIN_FUTURE_FONT);
    const auto tempesta =
        args.contains ("--fonts") ? argumentFile (args, "--fonts", 2) : juce::File (RYX_SKIN_TEMPESTA_FONT);
    const auto licence =
        args.contains ("--licence") ? argumentFile (args, "--licence") : juce::File (RYX_SKIN_FONT_LICENCE);

    const SkinTypefaces fonts (future, tempesta);
    if (!fonts.isValid())
        return fail ("cannot load the fonts " + future.getFullPathName() + " and " +
                     tempesta.getFullPathName());

    const auto skins = args.contains ("--skins") ? argumentFile (args, "--skins")
                                                 : AppSupportRoots::getSystemRoot()
                                                       .getChildFile (DataFolderNames::company)
                                                       .getChildFile (DataFolderNames::product)
                                                       .getChildFile ("GUI");

    const DefaultSkin skin (fonts);
    skins.getChildFile (DefaultSkin::name).deleteRecursively(); // no stale files from an older skin
    const auto written = skin.write (skins, licence);
    if (written.isEmpty())
        return fail ("cannot write the skin into " + skins.getFullPathName());
    std::cout << written.size() << " skin files written to "
              << skins.getChildFile (DefaultSkin::name).getFullPathName() << std::endl;

    const auto about = AboutArt::draw (fonts);
    if (args.contains ("--about-source") &&
        !AboutImageSource::write (about, argumentFile (args, "--about-source")))
        return fail ("cannot write the about pictures' source");
    if (args.contains ("--about-png"))
        for (const auto& a : about)
            if (!a.write (argumentFile (args, "--about-png")))
                return fail ("cannot write the about pictures");

    if (args.contains ("--sheet"))
    {
        auto all = skin.art;
        all.insert (all.end(), about.begin(), about.end());
        if (!ContactSheet::write (all, fonts, argumentFile (args, "--sheet")))
            return fail ("cannot write the contact sheet");
    }
    if (args.contains ("--preview") &&
        !SkinPreview::write (skin, about, fonts, argumentFile (args, "--preview")))
        return fail ("cannot write the previews");
    return 0;
}
