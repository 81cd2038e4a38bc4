#pragma once
#include "Z72.Util.Money.h"

#include <QString>
#include <QVariant>

class QIODevice;

// Text, number and money helpers shared by every subsystem. None of them raises for bad
// input: a text that is not a number reads as 0. Positions are 1-based, lengths in characters.

// --- Texts ---------------------------------------------------------------------------------
QString DonaEsquerra(const QString& text, int n);
QString DonaDreta(const QString& text, int n);
QString OmpleEsquerra(const QString& text, int width, const QString& fill = QStringLiteral(" "));
QString OmpleDreta(const QString& text, int width, const QString& fill = QStringLiteral(" "));
QString TreuEspais(const QString& text);
QString RepeteixText(const QString& text, int n);
QString ReemplacaTot(const QString& text, const QString& sought, const QString& replacement,
                     bool ignoreCase);
QString DonaCampN(const QString& text, int n, const QString& separator);
int ComptaCaracter(const QString& text, QChar c);
bool BuscaValorDeLinia(const QString& lines, const QString& key, QString& value);
QString MajusculesSenseAccents(const QString& text);
QString PassaAMinuscules(const QString& text);
QString NetejaNomFullaCalcul(const QString& text);
bool ComencaAmbDigit(const QString& text);
bool NomesDigits(const QString& text);
bool EsSi(const QString& text);
QString BooleaASN(bool flag);
QString FormataNumEmpresa(const QString& text);
QString FormataNumEmpresaEnter(int number);
QString FormataExercici(const QString& text);
QString FormataExerciciEnter(int year);
QString StreamAText(QIODevice* stream);
// Windows-1252, the program's 8-bit code page: Latin-1 but for 0x80-0x9F, where it has the euro
// sign, typographic quotes and dashes; its five undefined codes there keep their Latin-1 value.
QChar CaracterCp1252(uchar byte);
// The byte of a character in Windows-1252; -1 when the code page has none.
int ByteCp1252(char16_t c);
// Bytes of Windows-1252 as text.
QString TextDeCp1252(const char* bytes, qsizetype n);
QVariant IIFVariant(bool condition, const QVariant& ifTrue, const QVariant& ifFalse);
int ComparaReals(double a, double b);
bool RetornaFals();

// --- Codes ---------------------------------------------------------------------------------
void SeparaSigneLletraCodi(const QString& code, QString* sign, QString* letter, QString* rest);
QString NormalitzaCodiTipus(const QString& text);
int ValorCaracterSerie(QChar c, int mode);

// --- Numbers -------------------------------------------------------------------------------
// 32-bit reading: a value outside the 32-bit range gives 0.
int TextAEnter(const QString& text);
// The same reading rules on 64 bits, for sizes, counters and amounts that can pass 2^31.
qint64 TextAEnter64(const QString& text);
double TextAReal(const QString& text);
QChar DonaSeparadorDecimal();
QChar DonaSeparadorMilers();
QString FormataNumeroDigits(int integerDigits, int decimals, Money value);

// The process-wide number format ("local settings"): decimal and thousands separators.
// Taken from the default QLocale until set; the program sets the Spanish format at start-up.
void SetLocalSeparators(QChar decimalSeparator, QChar thousandsSeparator);
void ResetLocalSeparators();

// --- Money ---------------------------------------------------------------------------------
Money ArrodoneixMoneda(int decimals, Money amount);
Money ArrodoneixA2Decimals(Money amount);
Money TextAMoneda(const QString& text);
Money TextAMonedaSenseMilers(const QString& text);
QString MonedaAText(Money amount);
Money TextAMonedaAmbPunt(const QString& text);
QString MonedaATextAmbPunt(Money amount);
