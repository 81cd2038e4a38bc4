#include "KD.Operacions.MantenimentARTBasic.h"

#include "KD.Operacions.MantenimentART.h"

#include "KD.Operacions.MantenimentART.Codis.h"
#include "KD.Operacions.MantenimentART_B.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.h"

#include <QLabel>

TKDARMFBasicF* KDARMFBasicF = nullptr;

namespace {

// Captions: the dictionary's field titles of KDART.
constexpr int kTextTitol = 2440;
constexpr int kTextCodi = 2441;
constexpr int kTextDescripcio = 2442;
constexpr int kTextSeccio = 2443;
constexpr int kTextRefProv = 2445;
constexpr int kTextPreuCompra = 2450;
constexpr int kTextPreuVenda1 = 2452;
// Brown, the colour of the article windows.
constexpr TColor kColorMarcs = 0x00004080;

bool ExisteixArticle(const QString& parCodi)
{
    if (parCodi.isEmpty() || !ExisteixGLOB() || !GLOB().ThreadPrincipal->ConnexioEmpresa().Connected())
        return false;
    dal::Query q(GLOB().ThreadPrincipal->ConnexioEmpresa(), QStringLiteral("SELECT A_CODIGO FROM KDART WHERE A_CODIGO=:C"));
    q.SetParam(QStringLiteral("C"), parCodi.toUpper());
    const bool existeix = q.Open() && !q.Eof();
    q.Close();
    return existeix;
}

}  // namespace

TKDARMFBasicF::TKDARMFBasicF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDARMFBasicF"));
    ColorMarcs = kColorMarcs;
    PosaTag(this, kTextTitol);
    SetBackEnd(new tKDARMF_B(this));

    PosaTag(LabelCodi, kTextCodi);
    Codi->CampTaula = QStringLiteral("A_CODIGO");
    Codi->SetTipus(tCaracter);
    // One more than the code holds, for the "*" of an EAN typed without its check digit.
    Codi->SetMaxLength(14);
    Codi->Longitud = 13;
    Codi->Majuscules = true;
    Codi->OnValida = [this](tZ72Edit*, QString& parText, bool parMostrarMissatges) {
        parText = CompletaDigitControlEAN(parText);
        if (parText.trimmed().size() > 13)
            return false;
        // An article's own code just shows it; any other code must not be another identifier
        // of some article.
        if (ExisteixArticle(parText.trimmed()))
            return true;
        return !CodiArticleDuplicat(parText, QString(), QStringLiteral("A_CODIGO"), parMostrarMissatges);
    };
    PosaTag(LabelDescrip, kTextDescripcio);
    Descrip->CampTaula = QStringLiteral("A_DESCRIP");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(30);
    Descrip->Longitud = 30;
    PosaTag(TitolFitxer, kTextTitol);

    auto nouCamp = [this](tZ72Label*& parLabel, tZ72Edit*& parEdit, const char* parNom, const char* parCamp, tZ72TipusDada parTipus,
                          int parLongitud, int parDecimals, int parY, int parText) {
        parLabel = new tZ72Label(LabelDescrip->parentWidget());
        parLabel->setObjectName(QStringLiteral("Label") + QString::fromLatin1(parNom));
        parLabel->move(LabelDescrip->x(), parY + 2);
        PosaTag(parLabel, parText);
        parEdit = new tZ72Edit(Descrip->parentWidget());
        parEdit->setObjectName(QString::fromLatin1(parNom));
        parEdit->CampTaula = QString::fromLatin1(parCamp);
        parEdit->SetTipus(parTipus);
        parEdit->Longitud = parLongitud;
        parEdit->LongitudDecimals = parDecimals;
        parEdit->SetMaxLength(parLongitud + (parDecimals > 0 ? parDecimals + 1 : 0));
        parEdit->setGeometry(Descrip->x(), parY, 16 * parEdit->fontMetrics().averageCharWidth() + 12, Descrip->height());
    };
    const int pas = 28;
    int y = Descrip->y() + pas;
    nouCamp(LabelRefProv, RefProv, "Ref_Prov", "A_REF_PROV", tCaracter, 16, 0, y, kTextRefProv);
    nouCamp(LabelSeccio, Seccio, "Seccio", "A_SECCION", tNumericPositiu, 3, 0, y += pas, kTextSeccio);
    nouCamp(LabelPCompra, PCompra, "P_Compra", "A_P_COMPRA", tMoneda, 12, 4, y += pas, kTextPreuCompra);
    nouCamp(LabelPVenda1, PVenda1, "P_Venta1", "A_P_VENTA1", tMoneda, 12, 4, y += pas, kTextPreuVenda1);
}

tKDARMF_B* TKDARMFBasicF::DadesArticle() const
{
    return static_cast<tKDARMF_B*>(BackEnd());
}

bool TKDARMFBasicF::CodiKeyDown(int parKey)
{
    // The check digit is put in before the code is looked up.
    if (parKey == Qt::Key_Return || parKey == Qt::Key_Enter) {
        const QString completat = CompletaDigitControlEAN(Codi->text());
        if (completat != Codi->text())
            Codi->setText(completat);
    }
    return TZ72MANTRF::CodiKeyDown(parKey);
}

void TKDARMFBasicF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    Descrip->resize(qMax(Descrip->width(), 30 * Descrip->fontMetrics().averageCharWidth() + 12), Descrip->height());
    PosaUltimControl(PVenda1);
    setTabOrder(Codi, Descrip);
    setTabOrder(Descrip, RefProv);
    setTabOrder(RefProv, Seccio);
    setTabOrder(Seccio, PCompra);
    setTabOrder(PCompra, PVenda1);
    setTabOrder(PVenda1, BotoINT);
    ColocaControls();
}

void TKDARMFBasicF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    const std::pair<QLabel*, std::pair<int, const char*>> textos[] = {
        {LabelCodi, {kTextCodi, "Código"}},
        {LabelDescrip, {kTextDescripcio, "Descripción"}},
        {LabelRefProv, {kTextRefProv, "Referencia proveedor"}},
        {LabelSeccio, {kTextSeccio, "Sección"}},
        {LabelPCompra, {kTextPreuCompra, "Precio compra"}},
        {LabelPVenda1, {kTextPreuVenda1, "Precio venta 1"}},
        {TitolFitxer, {kTextTitol, "Artículos"}},
    };
    for (const auto& [label, text] : textos)
        if (label) {
            label->setText(TextIdioma(text.first, QString::fromUtf8(text.second)));
            label->adjustSize();
        }
    setWindowTitle(TextIdioma(kTextTitol, QStringLiteral("Artículos")));
    ColocaControls();
}

void MostraFinestraArticles(const QString& parCodi)
{
    ObreFinestraMDI(KDARMF, OperacioArticles);
    if (!KDARMF || parCodi.trimmed().isEmpty())
        return;
    KDARMF->Codi->setText(parCodi.trimmed());
    KDARMF->CodiKeyDown(Qt::Key_Return);
}
