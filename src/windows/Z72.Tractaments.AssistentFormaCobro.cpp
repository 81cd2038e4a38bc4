#include "Z72.Tractaments.AssistentFormaCobro.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.FormaPago.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Text.h"

#include <QColor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr int TextCaptionVentana = 372;
constexpr int TextDiesNoConvertibles = 5170;
constexpr int TextMesosNoConvertibles = 5171;
constexpr int rp_Ok = 0;

const QLatin1String kEditorDias("Editor_Dias");
const QLatin1String kResultat("Resultat");

// The numbers of a typed list: every run of digits is one number. False when a run does not
// fit a number.
bool SeparaNumeros(const QString& parText, QList<qint64>& parNumeros)
{
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    parNumeros.clear();
    for (auto it = digits.globalMatch(parText); it.hasNext();) {
        bool ok = false;
        const qint64 n = it.next().captured().toLongLong(&ok);
        if (!ok)
            return false;
        parNumeros.append(n);
    }
    return true;
}

QString Digits(qint64 n, int amplada)
{
    return QStringLiteral("%1").arg(n, amplada, 10, QLatin1Char('0'));
}

QString UneixNumeros(const QList<qint64>& numeros)
{
    QStringList parts;
    for (qint64 n : numeros)
        parts.append(QString::number(n));
    return parts.join(QLatin1Char(','));
}

// The parts of a seven-digit code; false when it is not one.
bool LlegeixCodi(const QString& parCodi, int& nn, int& ddd, int& ii)
{
    if (parCodi.size() != 7 || !NomesDigits(parCodi))
        return false;
    nn = TextAEnter(parCodi.left(2));
    ddd = TextAEnter(parCodi.mid(2, 3));
    ii = TextAEnter(parCodi.mid(5, 2));
    return true;
}

// A list into its code: at most parMaxim numbers, a single one from 1 to parMaximUn, several
// evenly spaced. dies: days (a distance of whole months above 30 days is stored as months);
// otherwise months. A code that would not read back as the same list is refused.
QString LlistaACodi(const QString& parText, int parMaxim, int parMaximUn, bool parDies)
{
    const QString text = parText.trimmed();
    if (text.isEmpty())
        return QString();
    if (text == QLatin1String("0"))
        return QStringLiteral("0000000");
    if (text == QLatin1String("1"))
        return QStringLiteral("0100000");
    QList<qint64> numeros;
    if (!SeparaNumeros(text, numeros) || numeros.isEmpty() || numeros.size() > parMaxim)
        return QString();
    const qint64 primer = numeros.first();
    if (numeros.size() == 1) {
        if (primer < 1 || primer > parMaximUn)
            return QString();
        return QStringLiteral("01") + Digits(parDies ? primer : (primer - 1) * 30, 3) + QStringLiteral("00");
    }
    qint64 distancia = numeros[1] - primer;
    for (int k = 1; k < numeros.size(); ++k) {
        if (numeros[k] != numeros[k - 1] + distancia)
            return QString();
    }
    if (parDies && distancia > 30 && distancia % 30 == 0)
        distancia /= 30;
    // Decreasing lists, a first day or a distance that the code cannot hold are refused.
    const qint64 inici = parDies ? primer : (primer - 1) * 30;
    if (distancia < 0 || distancia > 99 || inici < 0 || inici > 999)
        return QString();
    const QString codi = Digits(numeros.size(), 2) + Digits(inici, 3) + Digits(distancia, 2);
    // A distance of 1 to 12 days would read back as months, and the like.
    const QString tornada = parDies ? TZ72AssistentCobro::ConverteixDies(codi, 0)
                                    : TZ72AssistentCobro::ConverteixMesos(codi, 0);
    return tornada == UneixNumeros(numeros) ? codi : QString();
}

QColor ColorDe(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

int TipusDeCodiBusca(int parCodiBusca)
{
    switch (parCodiBusca) {
    case CodiBuscaFormaCobro: return 0;
    case CodiBuscaFormaPagament: return 1;
    case CodiBuscaFormaMesos: return 2;
    default: return -1;
    }
}

}  // namespace

QString TZ72AssistentCobro::ConverteixDies(const QString& parText, int parDireccio)
{
    if (parDireccio != 0)
        return LlistaACodi(parText, 10, 999, true);
    const QString codi = parText.trimmed();
    if (codi.isEmpty())
        return QString();
    if (codi == QLatin1String("0000000"))
        return QStringLiteral("0");
    if (codi == QLatin1String("0100000"))
        return QStringLiteral("1");
    int nn = 0, ddd = 0, ii = 0;
    if (!LlegeixCodi(codi, nn, ddd, ii))
        return QString();
    QList<qint64> dies{ddd};
    if (nn > 1) {
        const int distancia = ii >= 1 && ii <= 12 ? ii * 30 : ii;
        for (int k = 1; k < nn; ++k)
            dies.append(dies.last() + distancia);
    }
    return UneixNumeros(dies);
}

QString TZ72AssistentCobro::ConverteixMesos(const QString& parText, int parDireccio)
{
    if (parDireccio != 0)
        return LlistaACodi(parText, 12, 12, false);
    const QString codi = parText.trimmed();
    if (codi.isEmpty())
        return QString();
    if (codi == QLatin1String("0000000"))
        return QStringLiteral("0");
    if (codi == QLatin1String("0100000"))
        return QStringLiteral("1");
    int nn = 0, ddd = 0, ii = 0;
    if (!LlegeixCodi(codi, nn, ddd, ii))
        return QString();
    QList<qint64> mesos{ddd / 30 + 1};
    if (mesos.first() > 12)
        return QString();
    for (int k = 1; k < nn; ++k) {
        mesos.append(mesos.last() + ii);
        if (mesos.last() > 12)
            return QString();
    }
    return UneixNumeros(mesos);
}

QList<tZ72PreguntaAssistentCobro> TZ72AssistentCobro::DefineixPreguntes(const tZ72Opcions& parOpcions,
                                                                        const QString& parCodiActual)
{
    const int tipus = parOpcions.fBuscaValorOpcio(QStringLiteral("Tipus")).toInt();
    // The text id of a row for kinds 0, 1 and 2; 0 for any other kind.
    auto id = [tipus](int t0, int t1, int t2) { return tipus == 0 ? t0 : tipus == 1 ? t1 : tipus == 2 ? t2 : 0; };
    using P = tZ72PreguntaAssistentCobro;
    QList<P> r;

    P titol;
    titol.Tipus = P::Titol;
    titol.IdText = id(5150, 5151, 5152);
    titol.Color = tipus == 1 ? 0x000000EAu : 0x00057A05u;
    r.append(titol);

    P marc;
    marc.Tipus = P::Marc;
    marc.Linies = 5;
    r.append(marc);

    P editor;
    editor.Tipus = P::Editor;
    editor.Nom = kEditorDias;
    editor.IdText = id(5155, 5156, 5157);
    editor.ValidacioEspecial = true;
    const QString codi = parCodiActual.trimmed();
    editor.ValorDefecte = tipus == 2 ? ConverteixMesos(codi, 0) : ConverteixDies(codi, 0);
    r.append(editor);

    P linia;
    linia.Tipus = P::Etiqueta;
    linia.IdText = id(5160, 5160, 5161);
    r.append(linia);
    linia.IdText = id(5165, 5165, 5167);
    linia.Left = 356;
    r.append(linia);
    linia.IdText = 0;
    linia.Left = 0;
    r.append(linia);
    linia.IdText = id(5166, 5166, 5168);
    linia.Left = 458;
    r.append(linia);

    P resultat;
    resultat.Tipus = P::Editor;
    resultat.Nom = kResultat;
    resultat.FormulaVisible = QStringLiteral("(1=2)");
    r.append(resultat);
    return r;
}

bool TZ72AssistentCobro::NotificacioCanviPregunta(const QString& parNomPregunta, const tZ72Opcions& parOpcions,
                                                  tZ72Opcions& parRespostes, int& parMissatge)
{
    parMissatge = 0;
    if (parNomPregunta.compare(kEditorDias, Qt::CaseInsensitive) != 0)
        return true;
    const QString resposta = parRespostes.fBuscaValorOpcio(kEditorDias).toString().trimmed();
    bool acceptat = true;
    QString resultat;
    if (resposta.isEmpty()) {
        resultat = QStringLiteral("0000000");
    } else if (parOpcions.fBuscaValorOpcio(QStringLiteral("Tipus")).toInt() == 2) {
        resultat = ConverteixMesos(resposta, 1).trimmed();
        if (resultat.isEmpty()) {
            acceptat = false;
            parMissatge = TextMesosNoConvertibles;
        }
    } else {
        resultat = ConverteixDies(resposta, 1).trimmed();
        if (resultat.isEmpty()) {
            acceptat = false;
            parMissatge = TextDiesNoConvertibles;
        }
    }
    parRespostes.fPosaValorOpcio(kResultat, resultat);
    return acceptat;
}

int TZ72AssistentCobro::ExecutaProces(const tZ72Opcions&)
{
    return rp_Ok;
}

TZ72AssistentCobro::TZ72AssistentCobro(QWidget* parent, const tZ72Opcions& parOpcions, const QString& parCodiActual)
    : QDialog(parent)
    , fOpcions(parOpcions)
{
    fTipus = parOpcions.fBuscaValorOpcio(QStringLiteral("Tipus")).toInt();
    setWindowTitle(parOpcions.fBuscaValorOpcio(QStringLiteral("CaptionVentana")).toString());
    QFont lletra(FamiliaPantalla(QStringLiteral("QuenterbolixPR9")));
    lletra.setPixelSize(12);
    setFont(lletra);

    auto* principal = new QVBoxLayout(this);
    QVBoxLayout* dins = principal;
    int dinsMarc = 0;
    for (const tZ72PreguntaAssistentCobro& p : DefineixPreguntes(parOpcions, parCodiActual)) {
        const QString text = p.IdText ? Idioma().LlegeixText(p.IdText) : QString();
        switch (p.Tipus) {
        case tZ72PreguntaAssistentCobro::Titol: {
            auto* l = new QLabel(text, this);
            QFont f = l->font();
            f.setBold(true);
            f.setPixelSize(16);
            l->setFont(f);
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, ColorDe(p.Color));
            l->setPalette(pal);
            principal->addWidget(l);
            break;
        }
        case tZ72PreguntaAssistentCobro::Marc: {
            auto* marc = new QFrame(this);
            marc->setFrameShape(QFrame::StyledPanel);
            dins = new QVBoxLayout(marc);
            dinsMarc = p.Linies;
            principal->addWidget(marc);
            continue;
        }
        case tZ72PreguntaAssistentCobro::Editor: {
            if (p.FormulaVisible == QLatin1String("(1=2)")) {
                Respostes.fPosaValorOpcio(p.Nom, p.ValorDefecte);
                break;
            }
            auto* fila = new QHBoxLayout;
            fila->addWidget(new QLabel(text, this));
            auto* e = new QLineEdit(p.ValorDefecte, this);
            e->setObjectName(p.Nom);
            e->setMinimumWidth(220);
            fila->addWidget(e, 1);
            dins->addLayout(fila);
            Respostes.fPosaValorOpcio(p.Nom, p.ValorDefecte);
            if (p.Nom == kEditorDias)
                EditorDias = e;
            break;
        }
        case tZ72PreguntaAssistentCobro::Etiqueta: {
            auto* l = new QLabel(text, this);
            l->setWordWrap(true);
            // The far-right rows of the design read as indented notes here.
            if (p.Left > 0)
                l->setContentsMargins(24, 0, 0, 0);
            dins->addWidget(l);
            break;
        }
        }
        if (dins != principal && --dinsMarc <= 0)
            dins = principal;
    }

    // The code the list gives, as the user types.
    EtiquetaResultat = new QLabel(this);
    EtiquetaResultat->setObjectName(QStringLiteral("EtiquetaResultat"));
    QFont negreta = EtiquetaResultat->font();
    negreta.setBold(true);
    EtiquetaResultat->setFont(negreta);
    principal->addWidget(EtiquetaResultat);

    auto* botons = new QHBoxLayout;
    botons->addStretch(1);
    auto* aceptar = new tZ72BotoLlarg(this);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    aceptar->SetTipusBoto(tZ72TSBLL_Aceptar);
    auto* cancelar = new tZ72BotoLlarg(this);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    cancelar->SetTipusBoto(tZ72TSBLL_Cancelar);
    if (Idioma().Obert()) {
        aceptar->setText(Idioma().LlegeixText(DonaTag(aceptar)));
        cancelar->setText(Idioma().LlegeixText(DonaTag(cancelar)));
    }
    botons->addWidget(aceptar);
    botons->addWidget(cancelar);
    principal->addLayout(botons);
    connect(aceptar, &QPushButton::clicked, this, &TZ72AssistentCobro::accept);
    connect(cancelar, &QPushButton::clicked, this, &TZ72AssistentCobro::reject);

    if (EditorDias) {
        connect(EditorDias, &QLineEdit::textChanged, this, [this] { actualitzaResultat(); });
        connect(EditorDias, &QLineEdit::returnPressed, this, &TZ72AssistentCobro::accept);
        EditorDias->setFocus();
    }
    actualitzaResultat();
}

void TZ72AssistentCobro::actualitzaResultat()
{
    if (!EditorDias)
        return;
    tZ72Opcions respostes;
    respostes.fPosaValorOpcio(kEditorDias, EditorDias->text());
    int missatge = 0;
    if (!NotificacioCanviPregunta(kEditorDias, fOpcions, respostes, missatge)) {
        EtiquetaResultat->setText(QStringLiteral("—"));
        return;
    }
    const QString codi = respostes.fBuscaValorOpcio(kResultat).toString();
    const QString terminis = TextFormaPago(codi, fTipus == 1, true, 0);
    EtiquetaResultat->setText(terminis.isEmpty() ? codi : codi + QStringLiteral("  ") + terminis);
}

void TZ72AssistentCobro::accept()
{
    if (EditorDias)
        Respostes.fPosaValorOpcio(kEditorDias, EditorDias->text());
    int missatge = 0;
    if (!NotificacioCanviPregunta(kEditorDias, fOpcions, Respostes, missatge)) {
        MostraMissatgeId(missatge, mtInformation, mbOK, 0, TextCaptionVentana, bdAceptar);
        if (EditorDias)
            EditorDias->setFocus();
        return;
    }
    ExecutaProces(fOpcions);
    QDialog::accept();
}

bool MostraAssistentFormaCobro(QWidget* parent, int parCodiBusca, QString& parCodi)
{
    const int tipus = TipusDeCodiBusca(parCodiBusca);
    if (tipus < 0)
        return false;
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("Tipus"), tipus);
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), Idioma().LlegeixText(TextCaptionVentana));
    TZ72AssistentCobro dlg(parent, opcions, parCodi);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    parCodi = dlg.Respostes.fBuscaValorOpcio(kResultat).toString();
    return true;
}
