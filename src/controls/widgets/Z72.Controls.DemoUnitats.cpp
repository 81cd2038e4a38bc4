#include "Z72.Controls.DemoUnitats.h"

#include "Z72.Controls.CdRw.h"
#include "Z72.Controls.ComboDiscs.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.TreeCarpetes.h"

#include <QDir>
#include <QLocale>
#include <QWidget>

#include <memory>

namespace {

constexpr TColor kBlau = 0x00A05000u;
constexpr TColor kVerd = 0x00208020u;
constexpr TColor kGranat = 0x00202090u;

tZ72Marc* marc(QWidget* pare, const QString& caption, TColor color, const QRect& geometria)
{
    auto* m = new tZ72Marc(pare);
    m->SetCaption(caption);
    m->SetColorMarc(color);
    m->setGeometry(geometria);
    return m;
}

tZ72Label* etiqueta(QWidget* pare, const QString& text, int x, int y)
{
    auto* l = new tZ72Label(pare);
    l->SetCaption(text);
    l->move(x, y);
    return l;
}

}  // namespace

QWidget* CreaPaginaDemoUnitats(QWidget* parent)
{
    auto* pagina = new QWidget(parent);
    pagina->setObjectName(QStringLiteral("PaginaDemoUnitats"));
    pagina->resize(760, 520);

    // The two drive lists the dialogs use: every drive, and the special list with its options.
    auto* unitats = marc(pagina, QStringLiteral("Unidades"), kBlau, QRect(10, 10, 370, 130));
    etiqueta(unitats, QStringLiteral("Todas"), 10, 32);
    auto* totes = new TZ72ComboDiscs(unitats);
    totes->MostraNomesRemovibles = false;
    totes->setGeometry(110, 28, 250, 23);
    etiqueta(unitats, QStringLiteral("Destino"), 10, 66);
    auto* especial = new TZ72ComboDiscs(unitats);
    especial->MostraCD = false;
    especial->MostraCDRW = false;
    especial->MostraElsQueShiPotEscriure = false;
    especial->MostraCorreuElectronic = true;
    especial->NumTextPrimeraOpcioEspecial = 197;
    especial->NumTextUltimaOpcioEspecial = 198;
    especial->setGeometry(110, 62, 250, 23);
    especial->ConstrueixLlista();
    especial->setCurrentIndex(qMax(0, especial->count() - 1));

    // The CD writer as the backup finds it.
    auto* cd = marc(pagina, QStringLiteral("Grabadora de CD"), kGranat, QRect(10, 150, 370, 140));
    QString unitat, estat, carpeta, mida;
    {
        auto finestra = std::make_unique<QWidget>();
        TCDBurner burner(finestra.get());
        unitat = burner.Equipped() && !burner.BurnerDrive().isEmpty() ? burner.BurnerDrive()
                                                                       : QStringLiteral("ninguna");
        estat = burner.Equipped() ? QStringLiteral("preparada") : burner.LastError();
        carpeta = burner.BurnArea();
        mida = QLocale().formattedDataSize(burner.BurnSize());
    }
    etiqueta(cd, QStringLiteral("Unidad: ") + unitat, 10, 30);
    etiqueta(cd, QStringLiteral("Estado: ") + estat, 10, 54);
    etiqueta(cd, QStringLiteral("Carpeta: ") + carpeta, 10, 78);
    etiqueta(cd, QStringLiteral("Preparado para grabar: ") + mida, 10, 102);

    // The folder tree, opened at the user's folder.
    auto* carpetes = marc(pagina, QStringLiteral("Carpetas"), kVerd, QRect(390, 10, 360, 500));
    auto* arbre = new tZ72TreeCarpetes(carpetes);
    arbre->SetMostraCorreuElectronic(true);
    arbre->setGeometry(10, 24, 340, 466);
    arbre->FixaSubdirInicial(QStringLiteral("DESKTOP\\DRIVES\\") + QDir::homePath());
    return pagina;
}
