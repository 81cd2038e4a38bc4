/*
 * Fills a page with two drive lists, the state of the CD writer and a folder tree, each in a frame
 * of its own. The writer is queried once while the page is built and its answers are kept as label
 * texts, so the page shows the state of that moment. The lists and the tree get their options
 * before they are filled or positioned.
 */
#include "Z72.Controls.DemoUnitats.h"

#include "Z72.Controls.CdRw.h"
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.DemoSuport.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.TreeCarpetes.h"

#include <QDir>
#include <QLocale>
#include <QWidget>

#include <memory>

QWidget* CreaPaginaDemoUnitats(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    pagina->setObjectName(QStringLiteral("PaginaDemoUnitats"));
    pagina->resize(760, 520);

    // The two drive lists the dialogs use: every drive, and the special list with its options.
    auto* unitats = MarcDemo(pagina, QStringLiteral("Unidades"), kColorDemoBlau, QRect(10, 10, 370, 130));
    EtiquetaDemo(unitats, QStringLiteral("Todas"), 10, 32);
    auto* totes = new TZ72ComboDiscs(unitats);
    totes->MostraNomesRemovibles = false;
    totes->setGeometry(110, 28, 250, 23);
    EtiquetaDemo(unitats, QStringLiteral("Destino"), 10, 66);
    auto* especial = new TZ72ComboDiscs(unitats);
    especial->MostraCD = false;
    especial->MostraCDRW = false;
    especial->MostraElsQueShiPotEscriure = false;
    especial->MostraCorreuElectronic = true;
    especial->NumTextPrimeraOpcioEspecial = 197;
    especial->NumTextUltimaOpcioEspecial = 198;
    especial->setGeometry(110, 62, 250, 23);
    // Built after the options above are set, so that the list reflects them.
    especial->ConstrueixLlista();
    // Selects the last entry; qMax keeps the index at 0 when the list is empty, where count() - 1
    // would be -1.
    especial->setCurrentIndex(qMax(0, especial->count() - 1));

    // The CD writer as the backup finds it.
    auto* cd = MarcDemo(pagina, QStringLiteral("Grabadora de CD"), kColorDemoGranat, QRect(10, 150, 370, 140));
    // Declared outside the block, since the texts are needed after the burner object is gone.
    QString unitat, estat, carpeta, mida;
    {
        // The burner is declared after the window it receives, so it is destroyed first, while
        // that window still exists.
        auto finestra = std::make_unique<QWidget>();
        TCDBurner burner(finestra.get());
        unitat = burner.Equipped() && !burner.BurnerDrive().isEmpty() ? burner.BurnerDrive()
                                                                       : QStringLiteral("ninguna");
        estat = burner.Equipped() ? QStringLiteral("preparada") : burner.LastError();
        carpeta = burner.BurnArea();
        mida = QLocale().formattedDataSize(burner.BurnSize());
    }
    EtiquetaDemo(cd, QStringLiteral("Unidad: ") + unitat, 10, 30);
    EtiquetaDemo(cd, QStringLiteral("Estado: ") + estat, 10, 54);
    EtiquetaDemo(cd, QStringLiteral("Carpeta: ") + carpeta, 10, 78);
    EtiquetaDemo(cd, QStringLiteral("Preparado para grabar: ") + mida, 10, 102);

    // The folder tree, opened at the user's folder.
    auto* carpetes = MarcDemo(pagina, QStringLiteral("Carpetas"), kColorDemoVerd, QRect(390, 10, 360, 500));
    auto* arbre = new tZ72TreeCarpetes(carpetes);
    arbre->SetMostraCorreuElectronic(true);
    arbre->setGeometry(10, 24, 340, 466);
    // The start folder is the user's home path appended to the tree's DESKTOP and DRIVES levels.
    arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + QDir::homePath());
    return pagina;
}
