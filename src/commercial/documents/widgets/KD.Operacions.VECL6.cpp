/*
 * Builds and fills a small modal window with the credit figures of one customer or supplier.
 * MostraInformacioClientProveidor packs the kind and the party's number into options and opens the
 * window. The constructor lays out the widgets for the customer case; FormCreate then reads the
 * kind back, sets title, colour and icon, runs one query on the company connection and puts the
 * formatted amounts in the fields. A supplier has no unpaid amount here, so FormCreate hides that
 * row and shrinks the window. Nothing is written to the database.
 */
#include "KD.Operacions.VECL6.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Util.Money.h"
#include "Z72.Util.Opcions.h"
#include "Z72.Util.Text.h"

#include <QFont>
#include <algorithm>
#include <cmath>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace {

// Decodes as UTF-8 because literals here carry accents, such as "Información".
QString L(const char* s)
{
    return QString::fromUtf8(s);
}

QColor ColorDe(quint32 c)
{
    // The lowest byte is red and the third is blue, the reverse of Qt's own RGB order: 234 gives
    // red 234, green 0, blue 0.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

constexpr quint32 kVerd = 358917;    // red 5, green 122, blue 5
constexpr quint32 kVermell = 234;    // red 234
constexpr quint32 kPorpra = 0x800080;

// The first row of a statement on the company connection, with one bound number.
QVariantList PrimeraFila(const QString& sql, const QString& parametre, int valor)
{
    // An empty list stands for no thread data, no open connection, a failed statement or no row,
    // so callers test the size before they read a column.
    tZ72DadesDeThread* th = GLOB().ThreadPrincipal.get();
    if (!th || !th->ConnexioEmpresa().Connected())
        return {};
    dal::Query q(th->ConnexioEmpresa(), sql);
    q.SetParam(parametre, valor);
    if (!q.Open() || q.Eof())
        return {};
    const QVariantList r = q.Row();
    q.Close();
    return r;
}

}  // namespace

// Rounds to the wanted decimals first, then splits the units into whole part and fraction with
// integer arithmetic. With "." and "," as separators and two decimals, 1234567.5 gives
// "1.234.567,50", padded on the left to 13 characters; longer text is not cut. An invalid or null
// value is shown as a default Money.
QString FormataImportInformacio(const QVariant& parValor, int parDecimals)
{
    Money m;
    if (parValor.metaType() == QMetaType::fromType<Money>())
        m = parValor.value<Money>();
    else if (parValor.isValid() && !parValor.isNull())
        m = TextAMonedaAmbPunt(parValor.toString());
    // Five decimals would turn the divisor of the fraction into 10 to the power of -1, which
    // truncates to zero, hence the upper limit of 4.
    const int decimals = std::clamp(parDecimals, 0, 4);
    m = ArrodoneixMoneda(decimals, m);
    const qint64 u = m.units();
    // The sign is taken off here and put back at the end. Left among the digits it would count as
    // one of them, and -123 would come out as "-.123".
    const qint64 absolut = u < 0 ? -u : u;
    const qint64 enter = absolut / Money::Scale;
    QString digits = QString::number(enter);
    QString ambMilers;
    for (int i = 0; i < digits.size(); ++i) {
        // A separator goes before a digit when the digits left, itself included, are a multiple of
        // three: in 1234567, before the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            ambMilers += DonaSeparadorMilers();
        ambMilers += digits.at(i);
    }
    if (decimals > 0) {
        // With two decimals the divisor is 100: an amount of 0.05 has 500 units, the fraction is
        // 5, and the padding makes it "05".
        const qint64 fraccio = (absolut % Money::Scale) / qint64(std::pow(10, 4 - decimals));
        ambMilers += DonaSeparadorDecimal() + QString::number(fraccio).rightJustified(decimals, u'0');
    }
    if (u < 0)
        ambMilers.prepend(u'-');
    return ambMilers.rightJustified(13, u' ');
}

TKDVECL6::TKDVECL6(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions), fOperacio(parNumFinestra)
{
    setObjectName(L("KDVECL6"));
    setWindowTitle(L("Proceso de Ventas"));
    // CustomizeWindowHint drops the default title-bar hints, so just those listed here apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(360, 215);

    Titol = new QLabel(L("Información del Cliente"), this);
    Titol->setObjectName(L("Titol"));
    Titol->setGeometry(10, 8, 340, 24);
    QFont f = Titol->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    Titol->setFont(f);
    Titol->setAlignment(Qt::AlignCenter);

    auto etiqueta = [this](const char* nom, const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setObjectName(L(nom));
        l->setGeometry(16, y, 170, 22);
        return l;
    };
    auto valor = [this](const char* nom, int y) {
        auto* v = new tZ72Descripcio(this);
        v->setObjectName(L(nom));
        v->setGeometry(190, y, 150, 22);
        v->SetAlignment(Qt::AlignRight);
        return v;
    };
    LFacturacionAnual = etiqueta("LFacturacionAnual", L("Facturación Anual"), 44);
    LCompraAnual = etiqueta("LCompraAnual", L("Compra Anual"), 44);
    // Both captions of the yearly figure share one place; FormCreate swaps them for a supplier.
    LCompraAnual->hide();
    Anual = valor("Anual", 44);
    LCreditoConcedido = etiqueta("LCreditoConcedido", L("Crédito Concedido"), 72);
    CreditoConcedido = valor("CreditoConcedido", 72);
    LRiesgo = etiqueta("LRiesgo", L("Riesgo"), 100);
    Riesgo = valor("Riesgo", 100);
    LImporteImpagado = etiqueta("LImporteImpagado", L("Importe Impagado"), 128);
    ImporteImpagado = valor("ImporteImpagado", 128);

    Aceptar = new tZ72BotoLlarg(this);
    Aceptar->setObjectName(L("Aceptar"));
    Aceptar->SetTipusBoto(tZ72TSBLL_Aceptar);
    Aceptar->WantArrows = false;
    Aceptar->move(360 - 16 - Aceptar->width(), 165);
    connect(Aceptar, &QPushButton::clicked, this, &TKDVECL6::AceptarClick);
}

TKDVECL6::~TKDVECL6() = default;

// A kind outside 0 to 3 gets no colour, icon or data and keeps the constructor's texts, though the
// window is still centred.
void TKDVECL6::FormCreate()
{
    TZ72FinestraF::FormCreate();
    const int tipus = Opcions.fBuscaValorOpcio(L("Tipus")).toInt();
    const int decimals = GLOB().DecimalsMoneda;
    auto posaColor = [this](quint32 color) {
        ColorTitol = color;
        QPalette p = Titol->palette();
        p.setColor(QPalette::WindowText, ColorDe(color));
        Titol->setPalette(p);
    };
    if (tipus == 0) {
        OperacioIcona = 21051;
        posaColor(kVermell);
        setWindowTitle(TextIdiomaOReserva(40041, L("Proceso de Compras")));
        Titol->setText(TextIdiomaOReserva(40026, L("Información del Proveedor")));
        LCompraAnual->show();
        LFacturacionAnual->hide();
        const QVariantList r = PrimeraFila(L("SELECT P_COMP_ANU, P_CRED_CON, P_SALD_PEN  FROM KDPRO WHERE P_NUMERO = :pPROVEIDOR"),
                                           L("pPROVEIDOR"), Opcions.fBuscaValorOpcio(L("NumeroProveidor")).toInt());
        // Without a row the captions stay untouched, so a missing party does not look like one
        // with zero amounts.
        if (r.size() >= 3) {
            Anual->SetCaption(FormataImportInformacio(r.at(0), decimals));
            CreditoConcedido->SetCaption(FormataImportInformacio(r.at(1), decimals));
            Riesgo->SetCaption(FormataImportInformacio(r.at(2), decimals));
        }
        LImporteImpagado->hide();
        ImporteImpagado->hide();
        // The button moves up by the height the window loses, from y 165 to 140 while the window
        // goes from 215 to 190, so the bottom margin stays the same.
        Aceptar->move(Aceptar->x(), Aceptar->y() - 25);
        setFixedSize(width(), height() - 25);
    } else if (tipus >= 1 && tipus <= 3) {
        Titol->setText(TextIdiomaOReserva(40027, L("Información del Cliente")));
        if (tipus == 1) {
            OperacioIcona = 21056;
            posaColor(kVerd);
            setWindowTitle(TextIdiomaOReserva(40040, L("Proceso de Ventas")));
        } else if (tipus == 2) {
            OperacioIcona = 21055;
            posaColor(kPorpra);
            setWindowTitle(TextIdiomaOReserva(40042, L("Órdenes de Trabajo")));
        } else {
            // The point of sale has no fixed icon here and takes the operation the window was
            // opened with.
            OperacioIcona = fOperacio;
            posaColor(kVerd);
            setWindowTitle(TextIdiomaOReserva(51000, L("Terminal Punto de Venta")));
        }
        const QVariantList r =
            PrimeraFila(L("SELECT C_FAC_ANUA, C_CRED_CON, C_RIESGO, C_IMPAGADO  FROM KDCLI WHERE C_NUMERO = :pCLIENT"),
                        L("pCLIENT"), Opcions.fBuscaValorOpcio(L("NumeroClient")).toInt());
        if (r.size() >= 4) {
            Anual->SetCaption(FormataImportInformacio(r.at(0), decimals));
            CreditoConcedido->SetCaption(FormataImportInformacio(r.at(1), decimals));
            Riesgo->SetCaption(FormataImportInformacio(r.at(2), decimals));
            ImporteImpagado->SetCaption(FormataImportInformacio(r.at(3), decimals));
        }
    }
    Centra();
}

void TKDVECL6::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    TZ72FinestraF::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        // Zeroing the key marks it as used for whoever reads it after this handler; the click then
        // closes the window by the same path as the mouse.
        Key = 0;
        Aceptar->click();
    }
}

void TKDVECL6::AceptarClick()
{
    done(QDialog::Accepted);
}

void MostraInformacioClientProveidor(int parTipus, int parNumero, int parOperacio)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(L("Tipus"), parTipus);
    // Kinds other than 0 store the number as a customer's, which is the option FormCreate reads
    // for kinds 1 to 3.
    o.fPosaValorOpcio(parTipus == 0 ? L("NumeroProveidor") : L("NumeroClient"), parNumero);
    MostraFinestraModalAmbOpcions<TKDVECL6>(parOperacio, o);
}
