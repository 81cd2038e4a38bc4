// The print-format combo of a group: masters of the archive with their names, the format code as
// stored value, and the renaming of a terminal's combo in the program language.
#include "KD.Defs.CombosFormats.h"
#include "KD.Defs.FormatsImpressio.h"
#include "KD.Defs.OrdreGrid.h"
#include "TestSupport.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Hooks.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace {

class Textos : public TextSource {
public:
    explicit Textos(QHash<int, QString> t) : fTextos(std::move(t)) {}
    QString LlegeixTextiHint(int id) const override { return fTextos.value(id); }

private:
    QHash<int, QString> fTextos;
};

}  // namespace

TEST(CombosFormats, MastersOfTheGroupWithTheirCodes)
{
    testsupport::TempInstallRoot root;
    tZ72GLOBInstancia glob;
    glob->SetPrograma2(U("KD"));
    glob->SetPrograma2B(U("VQ"));
    const QString dir = root.file(U("masters"));
    QDir().mkpath(dir);
    for (const char* nom : {"KDTPVX01.docifr", "KDTPVX02.docifr", "KDTPVZ01.docifr", "KDPARX01.docifr"}) {
        QFile f(QDir(dir).filePath(U(nom)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    int codi = -1;
    testsupport::RunProgram(U("sh"), {U("-c"), U("cd '") + dir + U("' && zip -q -r '") + RutaArxiuMasters() + U("' .")},
                            &codi);
    ASSERT_EQ(codi, 0);
    SetTextSource(0, std::make_shared<Textos>(QHash<int, QString>{{11063, U("01V   Ticket ancho")},
                                                                   {11064, U("02V   Ticket estrecho")}}));
    tZ72ComboBox combo;
    QStringList cache{U("TPVXMio")};  // the users' formats, already read
    DonaFormatsGrup(&combo, U("KDTPVX"), cache, nullptr);
    EXPECT_EQ(combo.Items(), (QStringList{U("Master Ticket ancho"), U("Master Ticket estrecho"), U("Mio")}));
    EXPECT_EQ(combo.ItemsFitxer(), (QStringList{U("MTPVX01"), U("MTPVX02"), U("FTPVXMio")}));
    EXPECT_EQ(combo.maxVisibleItems(), 30);

    // A terminal's combo filled with codes and old names gets the names of the program language.
    combo.SetItems({U("old 1"), U("old 2"), U("Mio")});
    combo.setCurrentIndex(1);
    OmpleComboFormatsTerminal(&combo, U("KDTPVX"));
    EXPECT_EQ(combo.Items(), (QStringList{U("Master Ticket ancho"), U("Master Ticket estrecho"), U("Mio")}));
    EXPECT_EQ(combo.currentIndex(), 1);
    SetTextSource(0, nullptr);
}
