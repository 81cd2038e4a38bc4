// The work-orders window's totals footer (compact: the totals on one row; large: one row per VAT
// band), the line extra fields of button 2-line D, and the customer's information after a
// delivery over the credit limit.
#include "KD.Operacions.OrdresTreball.h"

#include "KD.Defs.PeuTotals.h"
#include "KD.Operacions.VECL6.h"
#include "KD.Operacions.Vendes.CampsExtra.h"
#include "KD.Operacions.Vendes.Regles.h"
#include "Z72.CampsExtra.Linia.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.Separa.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Text.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Row tops set in ColocaPeu must fit these heights. The large footer's last row starts at 52 and
// is 16 high, so it ends at 68 of 87; the compact footer's single row starts at 20, and its total,
// 18 high, ends at 38 of 47.
constexpr int kAlcadaPeuGran = 87;
constexpr int kAlcadaPeuPetit = 47;
// 8388736 is 0x800080, red 128 and blue 128, so it reads the same in RGB order; another colour
// would have to respect the BGR order.
constexpr int kColorPeu = 8388736;  // BGR: the window's purple

}  // namespace

// Creates the labels once, without placing them: positions, row visibility and the VAT captions
// wait for ColocaPeu. LObservacions must already exist, because it goes into the layout here.
void TKDOTMF::ConstrueixPeu(QGridLayout* parLayout, int parFila)
{
    PeuGridLIN = new tZ72Separa;
    PeuGridLIN->setObjectName(QStringLiteral("PeuGridLIN"));
    PeuGridLIN->SetColor(kColorPeu);
    PeuGridLIN->setFixedHeight(kAlcadaPeuPetit);
    // The labels are children of the footer, which owns them, and ColocaPeu finds most of them
    // again by object name, so a renamed label would break its lookups. Automatic sizing is off
    // because the geometry is set by hand.
    const auto etiqueta = [this](const QString& nom) {
        auto* l = new tZ72Label(PeuGridLIN);
        l->setObjectName(nom);
        l->SetAutoSize(false);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    LPeuSumes = etiqueta(L("LPeuSumes"));
    LPeuDto = etiqueta(L("LPeuDto"));
    LPeuBImpo = etiqueta(L("LPeuBImpo"));
    LPeuIVA = etiqueta(L("LPeuIVA"));
    LPeuREQ = etiqueta(L("LPeuREQ"));
    LPeuTotal = etiqueta(L("LPeuTotal"));
    LPeuSumes->setText(TextIdiomaOReserva(39034, L("SUMAS")));
    LPeuBImpo->setText(TextIdiomaOReserva(39036, L("B. IMPONIBLE")));
    LPeuTotal->setText(TextIdiomaOReserva(39039, L("TOTAL")));
    // The full legend is kept in a property rather than as the text, since ColocaPeu picks between
    // it and the short caption each time the widths change.
    LPeuIVA->setProperty("TextComplet", TextIdiomaOReserva(39037, L("IVA")));
    LPeuREQ->setProperty("TextComplet", TextIdiomaOReserva(39038, L("R. EQUIVAL.")));
    QFont negreta = LPeuTotal->font();
    negreta.setBold(true);
    LPeuTotal->setFont(negreta);
    for (const char* columna : {"Suma", "Dto", "Base", "Iva", "TotIva", "Re", "TotRe"})
        for (const char* fila : {"A", "B", "C"}) {
            // Column plus row gives the name, for example "TotIva" and "B" make "TotIvaB".
            tZ72Label* l = etiqueta(L(columna) + L(fila));
            if (L(columna) == QLatin1String("Iva") || L(columna) == QLatin1String("Re"))
                l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
    // Row C is the one shown in both footer sizes. These lookups must follow the loop that creates
    // the labels, or they would return null.
    SumaC = PeuGridLIN->findChild<QLabel*>(L("SumaC"));
    DtoC = PeuGridLIN->findChild<QLabel*>(L("DtoC"));
    BaseC = PeuGridLIN->findChild<QLabel*>(L("BaseC"));
    TotIvaC = PeuGridLIN->findChild<QLabel*>(L("TotIvaC"));
    TotReC = PeuGridLIN->findChild<QLabel*>(L("TotReC"));
    ImportTotal = etiqueta(L("ImportTotal"));
    ImportTotal->setFont(negreta);
    connect(PeuGridLIN, &tZ72Separa::OnClick, this, [this] {
        if (fOTRPosicio == poPeu)
            Boto2LinCClick();
    });
    // The footer under the grid, the notes under the footer.
    parLayout->addWidget(PeuGridLIN, parFila, 0, 1, 7);
    parLayout->addWidget(LObservacions, parFila + 1, 0, 1, 7);
}

// Works out the whole geometry again from the grid's code column, the scroll bar width and the
// footer size. Captions must be set beforehand, because their text is measured here.
void TKDOTMF::ColocaPeu()
{
    if (!PeuGridLIN)
        return;
    PeuGridLIN->setFixedHeight(fMostraPeuGran ? kAlcadaPeuGran : kAlcadaPeuPetit);
    // A negative position means the code column is not in the grid, so 110 pixels stand in for its
    // width.
    const int codi = fStore->ConfCol().Posicio[otcCodi] >= 0 ? GridLIN->columnWidth(fStore->ConfCol().Posicio[otcCodi]) : 110;
    const std::array<int, 7> s = kdvecl::SeparadorsPeu(codi, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QStringList seps;
    for (int v : s)
        seps << QString::number(v);
    PeuGridLIN->SetSeparadors3D(seps);
    const auto peu = [this](const QString& nom) { return PeuGridLIN->findChild<QLabel*>(nom); };
    // Captions and amounts end 6 pixels before their separator (the discount caption 7).
    const auto dreta = [](QLabel* l, int sep, int top, int amplada = 110) {
        // A text wider than the requested width makes the label grow to the left; the right edge
        // stays put. With a separator at 300 and a width of 110 the label runs from 184 to 294.
        amplada = qMax(amplada, l->fontMetrics().horizontalAdvance(l->text()) + 4);
        l->setGeometry(sep - amplada - 6, top, amplada, 16);
    };
    const int titol = 2;
    // Rows A, B, C from the top in the large footer; the compact one keeps row C alone.
    const int files[3] = {20, 36, fMostraPeuGran ? 52 : 20};
    // The first column has no separator on its left, so its width comes from s[0]: at 90 the label
    // is 80 wide and starts at 4, where the usual 110 would start at a negative position.
    dreta(LPeuSumes, s[0], titol, qMax(40, s[0] - 10));
    dreta(LPeuDto, s[2] - 1, titol);
    dreta(LPeuBImpo, s[3], titol);
    // The VAT and surcharge columns are titled with the party's legend where it fits whole, else
    // with the column's short caption; the whole legend is the hint.
    const std::tuple<QLabel*, int, int, QString> titols[] = {
        {LPeuIVA, s[3], s[4], TextIdiomaOReserva(39037, L("IVA"))},
        {LPeuREQ, s[4], s[5], TextIdiomaOReserva(39038, L("R. EQUIVAL."))}};
    for (const auto& [l, esquerra, dretaSep, curt] : titols) {
        // Leaves 6 pixels free on each side: between separators at 300 and 400 the title is 88
        // wide, from 306 to 394.
        const int amplada = qMax(20, dretaSep - esquerra - 12);
        const QString complet = l->property("TextComplet").toString();
        l->setToolTip(complet);
        const bool sencer = l->fontMetrics().horizontalAdvance(complet) <= amplada;
        // An empty legend leaves the title blank instead of falling back to the short caption.
        l->setText(sencer || complet.isEmpty() ? complet : curt);
        l->setGeometry(dretaSep - amplada - 6, titol, amplada, 16);
    }
    const char* lletres = "ABC";
    for (int i = 0; i < 3; ++i) {
        const QString f(QLatin1Char(lletres[i]));
        const int y = files[i];
        dreta(peu(L("Suma") + f), s[0], y, qMax(40, s[0] - 10));
        dreta(peu(L("Dto") + f), s[2], y);
        dreta(peu(L("Base") + f), s[3], y);
        // The rate sits just right of its separator, starting 3 pixels after it, while the amount
        // of the same band is aligned to the next one.
        peu(L("Iva") + f)->setGeometry(s[3] + 43 - 40, y, 40, 16);
        dreta(peu(L("TotIva") + f), s[4], y);
        peu(L("Re") + f)->setGeometry(s[4] + 43 - 40, y, 40, 16);
        dreta(peu(L("TotRe") + f), s[5], y);
        for (const char* columna : {"Suma", "Dto", "Base", "Iva", "TotIva", "Re", "TotRe"})
            peu(L(columna) + f)->setVisible(i == 2 || fMostraPeuGran);
    }
    // Before the layout has run the footer can report a very small width, so the grid's width is
    // used instead.
    int ample = PeuGridLIN->width();
    if (ample < 200)
        ample = GridLIN->width();
    // Unlike the other separators, s[6] is applied as an offset from the footer's right end.
    const int xTotal = s[6] + ample - 140 - 6;
    LPeuTotal->setGeometry(xTotal, titol, 140, 16);
    ImportTotal->setGeometry(xTotal, files[fMostraPeuGran ? 0 : 2], 140, 18);
}

// Sets the discount caption directly, but only stores the VAT and surcharge legends, which appear
// once ColocaPeu runs.
void TKDOTMF::MostraLlegendesPeu()
{
    if (!PeuGridLIN)
        return;
    const tZ72Opcions& c = fMotor->CacheCLI_PCL_VEN;
    const qint64 numero = TextAEnter64(Client->text());
    const bool ambClient = c.ExisteixOpcio(L("C_NUMERO"));
    const int tarifa = TextAEnter(c.fBuscaValorOpcio(L("C_TARIFA")).toString());
    // With tariffs 4 and 5 the general discount is passed as zero to the legends.
    const Money general = tarifa == 4 || tarifa == 5 ? Money() : fStore->DescompteGEN;
    const kdvecl::tKDTitolsPeu t = kdvecl::TitolsPeu(eVenda, ambClient ? c : tZ72Opcions(), int(numero), fStore->DescomptePP,
                                                     general, TextIdiomaOReserva(39066, L("IVA")));
    LPeuDto->setText(ambClient ? t.Dto : TextIdiomaOReserva(39035, L("DTO.")));
    LPeuDto->setToolTip(LPeuDto->text());
    // Without a cached customer or with number 0, VAT gets its generic legend and the surcharge an
    // empty one, which blanks its title.
    if (ambClient && numero != 0) {
        LPeuIVA->setProperty("TextComplet", t.IVA);
        LPeuREQ->setProperty("TextComplet", t.REQ);
    } else {
        LPeuIVA->setProperty("TextComplet", TextIdiomaOReserva(39066, L("IVA")));
        LPeuREQ->setProperty("TextComplet", QString());
    }
}

// The order matters: legends first, then the placement that measures them, then the amounts.
void TKDOTMF::MostraPeu()
{
    if (!PeuGridLIN)
        return;
    MostraLlegendesPeu();
    ColocaPeu();
    // Works on a copy, so blanking it for an order without customer leaves the cached options
    // untouched.
    tZ72Opcions client = fMotor->CacheCLI_PCL_VEN;
    if (TextAEnter64(Client->text()) == 0)
        client = tZ72Opcions();  // no customer: no withholding
    tKDPercentatgesIVA ivas = fMotor->NIvas;
    MostraTotalsPerIva(PeuGridLIN, fAcumulats, ivas, eVenda, client, fMostraPeuGran, tkdTotal, &fStore->Context());
}

void TKDOTMF::Boto2LinCClick()
{
    fMostraPeuGran = !fMostraPeuGran;
    MostraPeu();
}

// Runs only on a displayed order with lines, with the position at the footer. It loads the values,
// shows them in a dialog and, if accepted, saves them through GravaOrdre.
void TKDOTMF::Boto2LinDClick()
{
    if (Estat() != etMostra || fOTRPosicio != poPeu || !fStore->TeCampsExtraLinies() || fLinies.Files() == 0)
        return;
    const qint64 numero = TextAEnter64(Codi->text());
    tKDCampsExtraLinies valors;
    QString error;
    if (!CarregaCampsExtraLinies(fStore->Context(), fStore->DocumentCampsExtra(numero), valors, &error)) {
        Missatge(0, error);
        return;
    }
    if (MostraCampsExtraLinies(valors.Taula, L("KDLIN"), kColorPeu, OperacioOrdresTreball) != mrOk)
        return;
    // Checked after the dialog, so an order that cannot be modified still shows its values, but
    // accepting them saves nothing.
    if (!PotModificar() || fStore->NomesLectura)
        return;
    // The values go into every line in the order's own save, with its header and risk steps.
    fStore->ValorsCampsAfegits = FilesCampsExtraLinies(valors);
    // GravaOrdre runs in the modifying state, and the window returns to showing whether or not the
    // save succeeds.
    SetEstat(etModificant);
    const bool gravat = GravaOrdre();
    SetEstat(etMostra);
    // Cleared after a failed save too, so that a later save does not carry these values along.
    fStore->ValorsCampsAfegits.clear();
    if (gravat)
        PreparaAcumulatRisc();
    RefrescaBotonsSegonsPosicio();
}

void TKDOTMF::AvisaCreditSuperat()
{
    const qint64 client = TextAEnter64(Client->text());
    bool superat = false;
    try {
        // Customer 0 skips the credit query. An exception from it is shown as a message and ends
        // the method without opening the information window.
        superat = client != 0 && fStore->CreditSuperat(client);
    } catch (const Exception& e) {
        Missatge(0, e.message());
        return;
    }
    // The credit check receives the signed number, the information window its absolute value: -125
    // is checked as -125 and shown as 125.
    if (superat)
        MostraInformacioClientProveidor(1, int(qAbs(client)), 0);
}
