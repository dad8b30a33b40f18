<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>FormatPanel</name>
    <message>
        <source>Programowanie serii nadajników o kolejnych numerach</source>
        <translation>Programming a series of transmitters with consecutive numbers</translation>
    </message>
    <message>
        <source>S&amp;eria…</source>
        <translation>Se&amp;ries…</translation>
    </message>
</context>
<context>
    <name>JournalDialog</name>
    <message>
        <source>wszystkie</source>
        <translation>all</translation>
    </message>
    <message>
        <source>Seria:</source>
        <translation>Series:</translation>
    </message>
    <message>
        <source>Seria: %1, nadajnik %2. w serii</source>
        <translation>Series: %1, transmitter %2 of the series</translation>
    </message>
    <message>
        <source>zaprogramowany</source>
        <translation>programmed</translation>
    </message>
    <message>
        <source>port niedostępny</source>
        <translation>port unavailable</translation>
    </message>
    <message>
        <source>brak komunikacji</source>
        <translation>no communication</translation>
    </message>
    <message>
        <source>błąd odpowiedzi</source>
        <translation>faulty answer</translation>
    </message>
    <message>
        <source>nieobsługiwany nadajnik</source>
        <translation>unsupported transmitter</translation>
    </message>
    <message>
        <source>anulowany</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>nieprawidłowy kod</source>
        <translation>wrong code</translation>
    </message>
    <message>
        <source>błąd programowania</source>
        <translation>programming error</translation>
    </message>
    <message>
        <source>błędne pole</source>
        <translation>invalid field</translation>
    </message>
    <message>
        <source>przerwane połączenie</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <source>przerwany</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>Czas</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Numer nadajnika</source>
        <translation>Transmitter number</translation>
    </message>
    <message>
        <source>Wynik</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Częstotliwość</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>tak</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>nie</source>
        <translation>no</translation>
    </message>
    <message>
        <source>Dziennik programowania</source>
        <translation>Programming journal</translation>
    </message>
    <message>
        <source>Eksportuj dziennik do pliku CSV</source>
        <translation>Export the journal to a CSV file</translation>
    </message>
    <message>
        <source>dziennik-kn330.csv</source>
        <translation>kn330-journal.csv</translation>
    </message>
    <message>
        <source>Pliki CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>numer nadajnika lub nazwa pliku</source>
        <translation>transmitter number or file name</translation>
    </message>
    <message>
        <source>Szukaj:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>Eksportuj CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>Załaduj do panelu</source>
        <translation>Load into panel</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Nie można odczytać dziennika: %1</source>
        <translation>The journal cannot be read: %1</translation>
    </message>
    <message>
        <source>Początek: %1</source>
        <translation>Started: %1</translation>
    </message>
    <message>
        <source>Koniec: %1</source>
        <translation>Ended: %1</translation>
    </message>
    <message>
        <source>Program: %1 %2</source>
        <translation>Program: %1 %2</translation>
    </message>
    <message>
        <source>Port: %1 (%2)</source>
        <translation>Port: %1 (%2)</translation>
    </message>
    <message>
        <source>Format: %1</source>
        <translation>Format: %1</translation>
    </message>
    <message>
        <source>Plik ustawień: %1</source>
        <translation>Settings file: %1</translation>
    </message>
    <message>
        <source>brak</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Wynik: %1</source>
        <translation>Result: %1</translation>
    </message>
    <message>
        <source>Komunikat: %1</source>
        <translation>Message: %1</translation>
    </message>
    <message>
        <source>Pola:</source>
        <translation>Fields:</translation>
    </message>
    <message>
        <source>Bloki (szesnastkowo):</source>
        <translation>Blocks (hex):</translation>
    </message>
    <message>
        <source>  %1. wysłany: %2</source>
        <translation>  %1. sent: %2</translation>
    </message>
    <message>
        <source>     echo:    %1</source>
        <translation>     echo: %1</translation>
    </message>
    <message>
        <source>  żaden blok nie został wysłany</source>
        <translation>  no block was sent</translation>
    </message>
    <message>
        <source>Zapisano: %1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>Nie zapisano pliku CSV: %1</source>
        <translation>The CSV file was not saved: %1</translation>
    </message>
</context>
<context>
    <name>RunController</name>
    <message>
        <source>&amp;Przerwij</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>Kończy programowanie po bloku, który nadajnik właśnie przyjmuje (Esc)</source>
        <translation>Ends programming after the block the transmitter is taking now (Esc)</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>brak portu</source>
        <translation>no port</translation>
    </message>
    <message>
        <source>brak łączności</source>
        <translation>no communication</translation>
    </message>
    <message>
        <source>zła odpowiedź</source>
        <translation>bad answer</translation>
    </message>
    <message>
        <source>stary nadajnik</source>
        <translation>old transmitter</translation>
    </message>
    <message>
        <source>anulowano</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>zły kod</source>
        <translation>wrong code</translation>
    </message>
    <message>
        <source>błąd echa</source>
        <translation>echo error</translation>
    </message>
    <message>
        <source>błędne pole</source>
        <translation>invalid field</translation>
    </message>
    <message>
        <source>zerwane łącze</source>
        <translation>connection lost</translation>
    </message>
    <message>
        <source>przerwano</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>przerwano %1/%2</source>
        <translation>stopped %1/%2</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>blok %1/%2 · %3</source>
        <translation>block %1/%2 · %3</translation>
    </message>
</context>
<context>
    <name>SeriesController</name>
    <message>
        <source>Te numery nadajników zaprogramowano już dla tego systemu:
%1

Powtórzony numer to błąd na stacji monitorowania. Kontynuować serię?</source>
        <translation>These transmitter numbers have already been programmed for this system:
%1

A repeated number is an error at the monitoring station. Go on with the series?</translation>
    </message>
    <message>
        <source>Seria: %1 z %2 zakończona</source>
        <translation>Series: %1 of %2 finished</translation>
    </message>
    <message>
        <source>Seria: %1 z %2, następny %3</source>
        <translation>Series: %1 of %2, next %3</translation>
    </message>
    <message>
        <source>Nadajnik %1 nie został zaprogramowany.</source>
        <translation>Transmitter %1 was not programmed.</translation>
    </message>
    <message>
        <source>Podłącz nadajnik %1 i naciśnij Programuj</source>
        <translation>Connect transmitter %1 and press Program</translation>
    </message>
    <message>
        <source>Seria: zaprogramowano %1 z %2</source>
        <translation>Series: %1 of %2 programmed</translation>
    </message>
</context>
<context>
    <name>SeriesDialog</name>
    <message>
        <source>Seria nadajników</source>
        <translation>Series of transmitters</translation>
    </message>
    <message>
        <source>Szybkie programowanie</source>
        <translation>Quick programming</translation>
    </message>
    <message>
        <source>Pierwszy numer (%1-%2):</source>
        <translation>First number (%1-%2):</translation>
    </message>
    <message>
        <source>Liczba nadajników:</source>
        <translation>Transmitters:</translation>
    </message>
    <message>
        <source>Pierwszy numer spoza zakresu %1.</source>
        <translation>The first number is outside the range %1.</translation>
    </message>
    <message>
        <source>Ostatni numer serii wypadłby poza zakres %1.</source>
        <translation>The last number of the series would fall outside the range %1.</translation>
    </message>
</context>
<context>
    <name>SeriesStepDialog</name>
    <message>
        <source>Seria nadajników</source>
        <translation>Series of transmitters</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Kod dostępu ma 4 znaki (Esc – anuluj).</source>
        <translation>The access code has 4 characters (Esc – cancel).</translation>
    </message>
</context>
<context>
    <name>kn330</name>
    <message>
        <source>Urządzenie:</source>
        <translation>Device:</translation>
    </message>
    <message>
        <source>Inny…</source>
        <translation>Other…</translation>
    </message>
    <message>
        <source> (brak urządzenia)</source>
        <translation> (no device)</translation>
    </message>
    <message>
        <source> (ustawione zmienną %1)</source>
        <translation> (set by %1)</translation>
    </message>
    <message>
        <source> – nie obsługuje %1 bd</source>
        <translation> – cannot do %1 baud</translation>
    </message>
    <message>
        <source>%1: otwarty</source>
        <translation>%1: open</translation>
    </message>
    <message>
        <source>%1: zamknięty</source>
        <translation>%1: closed</translation>
    </message>
    <message>
        <source>%1: odłączony</source>
        <translation>%1: unplugged</translation>
    </message>
    <message>
        <source>%1: zajęty</source>
        <translation>%1: busy</translation>
    </message>
    <message>
        <source>%1: brak praw</source>
        <translation>%1: no access</translation>
    </message>
    <message>
        <source>%1: błąd</source>
        <translation>%1: error</translation>
    </message>
    <message>
        <source>%1: bez 150 bd</source>
        <translation>%1: no 150 Bd</translation>
    </message>
    <message>
        <source>%1: bez DTR</source>
        <translation>%1: no DTR</translation>
    </message>
    <message>
        <source>%1: RTS wł.</source>
        <translation>%1: RTS on</translation>
    </message>
    <message>
        <source>Linia DTR jest wyłączona: kabel zasilany z DTR nie zadziała.</source>
        <translation>The DTR line is off: a cable powered from DTR will not work.</translation>
    </message>
    <message>
        <source>Linia RTS jest włączona, choć powinna być wyłączona.</source>
        <translation>The RTS line is on, though it should be off.</translation>
    </message>
    <message>
        <source>Urządzenie %1 nie jest podłączone.</source>
        <translation>The device %1 is not connected.</translation>
    </message>
    <message>
        <source>Port &apos;%1&apos; jest zajęty przez %2 (PID %3)</source>
        <translation>Port &apos;%1&apos; is in use by %2 (PID %3)</translation>
    </message>
    <message>
        <source>Port &apos;%1&apos; jest zajęty przez inny program</source>
        <translation>Port &apos;%1&apos; is in use by another program</translation>
    </message>
    <message>
        <source>%1 nie jest portem szeregowym.</source>
        <translation>%1 is not a serial port.</translation>
    </message>
    <message>
        <source>Adapter %1 (sterownik %2) nie obsługuje prędkości %3 bodów (najmniej %4).</source>
        <translation>The adapter %1 (driver %2) cannot run at %3 baud (%4 at the least).</translation>
    </message>
    <message>
        <source>Sterownik portu ustawił prędkość %1 bodów zamiast %2 bodów.</source>
        <translation>The port&apos;s driver set %1 baud instead of %2 baud.</translation>
    </message>
    <message>
        <source>Użyj adaptera z układem Prolific PL2303, WCH CH340 lub portu szeregowego w komputerze.</source>
        <translation>Use an adapter with a Prolific PL2303 or WCH CH340 chip, or a serial port of the computer.</translation>
    </message>
    <message>
        <source>QUORVA - Program ustawienia nadajnika radiowego KN330</source>
        <translation>QUORVA - KN330 radio transmitter setup program</translation>
    </message>
    <message>
        <source>Program ustawienia nadajnika KN330</source>
        <translation>KN330 transmitter setup program</translation>
    </message>
    <message>
        <source>Przed programowaniem ustaw nadajnik w tryb programowania.</source>
        <translation>Before programming, put the transmitter into programming mode.</translation>
    </message>
    <message>
        <source>Wybór systemu</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Częstotliwość</source>
        <translation>Frequency</translation>
    </message>
    <message>
        <source>Opcje</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Informacje</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Dodatki</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Uruchom wersję DOS-ową</source>
        <translation>Run the DOS version</translation>
    </message>
    <message>
        <source>   Radiowy Nadajnik Alarmowy
<byte value="xd"/><byte value="xd"/> Program nadzorczy instalatora
<byte value="xd"/><byte value="xd"/>                 Wersja 3.1
<byte value="xd"/><byte value="xd"/>(od numeru seryjnego 35XXXX)</source>
        <translation>   Radio Alarm Transmitter
<byte value="xd"/><byte value="xd"/> The installer&apos;s supervisory program
<byte value="xd"/><byte value="xd"/>                 Version 3.1
<byte value="xd"/><byte value="xd"/>(from serial number 35XXXX)</translation>
    </message>
    <message>
        <source>O programie…</source>
        <translation>About…</translation>
    </message>
    <message>
        <source>Dziennik programowania…</source>
        <translation>Programming journal…</translation>
    </message>
    <message>
        <source>Dziennik programowania nie został zapisany: </source>
        <translation>The programming journal was not written: </translation>
    </message>
    <message>
        <source>Konwencja wejść</source>
        <translation>Input convention</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <source>Powrót</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Kod</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Aktywny</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Wybór numeru portu szeregowego</source>
        <translation>Serial port number</translation>
    </message>
    <message>
        <source>Wybierz</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Wybór częstotliwości pracy nadajnika KN330</source>
        <translation>Operating frequency of the KN330 transmitter</translation>
    </message>
    <message>
        <source>Częstotliwość A:</source>
        <translation>Frequency A:</translation>
    </message>
    <message>
        <source>Częstotliwość B:</source>
        <translation>Frequency B:</translation>
    </message>
    <message>
        <source>Częstotliwość C:</source>
        <translation>Frequency C:</translation>
    </message>
    <message>
        <source>Częstotliwość D:</source>
        <translation>Frequency D:</translation>
    </message>
    <message>
        <source>Ustaw</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>%1 (zobacz --help)</source>
        <translation>%1 (try --help)</translation>
    </message>
    <message>
        <source>najwyżej jeden plik ustawień (zobacz --help)</source>
        <translation>one settings file at most (try --help)</translation>
    </message>
    <message>
        <source>Nieprawidłowa wartość w polu %1 !!!<byte value="xd"/>
Popraw ją i spróbuj ponownie.</source>
        <translation>Invalid value in the field %1 !!!<byte value="xd"/>
Correct it and try again.</translation>
    </message>
    <message>
        <source>Połączenie z KN330 zostało przerwane w trakcie sprawdzania numeru wersji !!!<byte value="xd"/>
Sprawdź połączenie i ustaw nadajnik w tryb programowania !</source>
        <translation>The connection to the KN330 broke off while checking the version number !!!<byte value="xd"/>
Check the connection and put the transmitter into programming mode !</translation>
    </message>
    <message>
        <source>Połączenie z KN330 zostało przerwane w trakcie weryfikacji kodu !!!<byte value="xd"/>
Sprawdź połączenie i spróbuj ponownie.</source>
        <translation>The connection to the KN330 broke off while verifying the code !!!<byte value="xd"/>
Check the connection and try again.</translation>
    </message>
    <message>
        <source>Połączenie z KN330 zostało przerwane w trakcie przesyłania danych do nadajnika !!!<byte value="xd"/>
Sprawdź połączenie i spróbuj ponownie.</source>
        <translation>The connection to the KN330 broke off while sending the data to the transmitter !!!<byte value="xd"/>
Check the connection and try again.</translation>
    </message>
    <message>
        <source>Połączenie z KN330 zostało przerwane w trakcie programowania bloku %1 z %2 !!!<byte value="xd"/>
Nadajnik potwierdził %3 z %2 bloków. Sprawdź połączenie i zaprogramuj nadajnik ponownie.</source>
        <translation>The connection to the KN330 broke off while programming block %1 of %2 !!!<byte value="xd"/>
The transmitter confirmed %3 of %2 blocks. Check the connection and program the transmitter again.</translation>
    </message>
    <message>
        <source>Połączenie z KN330 zostało przerwane !!!</source>
        <translation>The connection to the KN330 broke off !!!</translation>
    </message>
    <message>
        <source>Programowanie odbyło się w trybie szybkim. Spróbuj ponownie<byte value="xd"/>
z normalną szybkością (bez opcji &quot;%1&quot;) - może się powieść.</source>
        <translation>Programming ran in quick mode. Try again<byte value="xd"/>
at normal speed (without the option &quot;%1&quot;) - it may succeed.</translation>
    </message>
    <message>
        <source>Wybierz właściwy port COM !!!</source>
        <translation>Choose the right COM port !!!</translation>
    </message>
    <message>
        <source>                        Brak komunikacji z KN330 !!!<byte value="xd"/><byte value="xd"/>
Sprawdź połączenie i ustaw nadajnik w tryb programowania !</source>
        <translation>                        No communication with the KN330 !!!<byte value="xd"/><byte value="xd"/>
Check the connection and put the transmitter into programming mode !</translation>
    </message>
    <message>
        <source>              Błąd odpowiedzi z KN330 !!!<byte value="xd"/><byte value="xd"/>
    Ustaw nadajnik w tryb programowania !</source>
        <translation>              Faulty answer from the KN330 !!!<byte value="xd"/><byte value="xd"/>
    Put the transmitter into programming mode !</translation>
    </message>
    <message>
        <source>Program do ustawiania nadajników<byte value="xd"/>
o numerach seryjnych od &quot;35XXXX&quot;</source>
        <translation>Program for setting up transmitters<byte value="xd"/>
with serial numbers from &quot;35XXXX&quot;</translation>
    </message>
    <message>
        <source>Podano nieprawidłowy kod !!!</source>
        <translation>The code given is wrong !!!</translation>
    </message>
    <message>
        <source>Wystapił błąd w trakcie programowania !!!</source>
        <translation>An error occurred during programming !!!</translation>
    </message>
    <message>
        <source>Parametry pracy KN330 zaprogramowane poprawnie !!!</source>
        <translation>KN330 operating parameters programmed correctly !!!</translation>
    </message>
    <message>
        <source>Szybkie programowanie</source>
        <translation>Quick programming</translation>
    </message>
    <message>
        <source>Program sprawdza numer wersji nadajnika...</source>
        <translation>Checking the transmitter&apos;s version number...</translation>
    </message>
    <message>
        <source>Weryfikacja kodu...</source>
        <translation>Verifying the code...</translation>
    </message>
    <message>
        <source>Ustawianie częstotliwości...</source>
        <translation>Setting the frequency...</translation>
    </message>
    <message>
        <source>Wprowadź kod dostępu dla nadajnika KN330:</source>
        <translation>Enter the access code of the KN330:</translation>
    </message>
    <message>
        <source>Podaj kod PIN</source>
        <translation>Enter the PIN</translation>
    </message>
    <message>
        <source>Plik jest tylko do odczytu.</source>
        <translation>The file is read-only.</translation>
    </message>
    <message>
        <source>To nie jest zwykły plik.</source>
        <translation>This is not a regular file.</translation>
    </message>
    <message>
        <source>Plik jest krótszy niż zapis ustawień (%1 z %2 bajtów).</source>
        <translation>The file is shorter than a settings record (%1 of %2 bytes).</translation>
    </message>
    <message>
        <source>Nazwa pliku zawiera znaki, których nie da się przekazać systemowi bez zmian (np. �). Wybierz inną nazwę.</source>
        <translation>The file name holds characters that cannot be passed to the system unchanged (e.g. �). Choose another name.</translation>
    </message>
    <message>
        <source>Nie udało się zapisać ustawień do pliku:
%1

%2</source>
        <translation>The settings could not be saved to the file:
%1

%2</translation>
    </message>
    <message>
        <source>Nie udało się załadować ustawień z pliku:
%1

%2</source>
        <translation>The settings could not be loaded from the file:
%1

%2</translation>
    </message>
    <message>
        <source>Plik %1 już istnieje.

Czy zastąpić go?</source>
        <translation>The file %1 already exists.

Replace it?</translation>
    </message>
    <message>
        <source>Nie udało się załadować ustawień z pliku:
%1

To nie jest plik ustawień: rozszerzenie pliku musi być jednym z: %2.</source>
        <translation>The settings could not be loaded from the file:
%1

This is not a settings file: the file&apos;s extension must be one of: %2.</translation>
    </message>
    <message>
        <source>KN330 - Centurion NR4-K3</source>
        <translation>KN330 - Centurion NR4-K3</translation>
    </message>
    <message>
        <source>KN330 - Centurion MULTI</source>
        <translation>KN330 - Centurion MULTI</translation>
    </message>
    <message>
        <source>Centurion NR4-k3</source>
        <translation>Centurion NR4-k3</translation>
    </message>
    <message>
        <source>Centurion MULTI</source>
        <translation>Centurion MULTI</translation>
    </message>
    <message>
        <source>Ładowanie ustawień zapianych w pliku</source>
        <translation>Loading settings saved in a file</translation>
    </message>
    <message>
        <source>Numer systemu</source>
        <translation>System number</translation>
    </message>
    <message>
        <source>Numer nadajnika</source>
        <translation>Transmitter number</translation>
    </message>
    <message>
        <source>Numer ndajnika</source>
        <translation>Transmitter number</translation>
    </message>
    <message>
        <source>Liczba paczek w telegramie (1-30)</source>
        <translation>Packets in a telegram (1-30)</translation>
    </message>
    <message>
        <source>Liczba powtórzeń telegramów testowych (1-99)</source>
        <translation>Repeats of test telegrams (1-99)</translation>
    </message>
    <message>
        <source>Liczba powtórzeń telegramów testowych (1-9)</source>
        <translation>Repeats of test telegrams (1-9)</translation>
    </message>
    <message>
        <source>Liczba powtórzeń telegramów alarmowych (1-99)</source>
        <translation>Repeats of alarm telegrams (1-99)</translation>
    </message>
    <message>
        <source>Liczba powtórzeń telegramów alarmowych (1-15)</source>
        <translation>Repeats of alarm telegrams (1-15)</translation>
    </message>
    <message>
        <source>Czas powtarzania telegramów testowych (1-255 minut)</source>
        <translation>Test telegram interval (1-255 minutes)</translation>
    </message>
    <message>
        <source>Czas powtarzania testów (1-255 minut)</source>
        <translation>Test interval (1-255 minutes)</translation>
    </message>
    <message>
        <source>Czas powtarzania telegramów alarmowych</source>
        <translation>Alarm telegram interval</translation>
    </message>
    <message>
        <source>Czas powtarzania alarmów (1-99)</source>
        <translation>Alarm interval (1-99)</translation>
    </message>
    <message>
        <source>Opóźnienie sygnalizacji awarii zasilania (0-9)</source>
        <translation>Delay of the mains failure report (0-9)</translation>
    </message>
    <message>
        <source>Czas opóźnienia sygnalizacji awarii zasilania (0-9)</source>
        <translation>Delay of the mains failure report (0-9)</translation>
    </message>
    <message>
        <source>Włączenie sygnalizacji awarii zasilania sieciwego</source>
        <translation>Turns the mains failure report on</translation>
    </message>
    <message>
        <source>Włączenie sygnalizacji awarii zasilania</source>
        <translation>Turns the mains failure report on</translation>
    </message>
    <message>
        <source>Włączenie trybu pracy przez retransmitery</source>
        <translation>Turns working through repeaters on</translation>
    </message>
    <message>
        <source>Tryb</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Napad</source>
        <translation>Hold-up</translation>
    </message>
    <message>
        <source>Pożar</source>
        <translation>Fire</translation>
    </message>
    <message>
        <source>Partycja 1</source>
        <translation>Partition 1</translation>
    </message>
    <message>
        <source>Alarm 2</source>
        <translation>Alarm 2</translation>
    </message>
    <message>
        <source>Alarm 3</source>
        <translation>Alarm 3</translation>
    </message>
    <message>
        <source>Alarm 4</source>
        <translation>Alarm 4</translation>
    </message>
    <message>
        <source>Partycja 2</source>
        <translation>Partition 2</translation>
    </message>
    <message>
        <source>Alarm 6</source>
        <translation>Alarm 6</translation>
    </message>
    <message>
        <source>Alarm 7</source>
        <translation>Alarm 7</translation>
    </message>
    <message>
        <source>Alarm 8</source>
        <translation>Alarm 8</translation>
    </message>
    <message>
        <source>Numer systemu (000-511):</source>
        <translation>System number (000-511):</translation>
    </message>
    <message>
        <source>Wartość maksymalna numeru sieci - 511!</source>
        <translation>The highest network number is 511!</translation>
    </message>
    <message>
        <source>Numer abonenta (000-255):</source>
        <translation>Subscriber number (000-255):</translation>
    </message>
    <message>
        <source>Wartość maksymalna numeru nadajnika - 255!</source>
        <translation>The highest transmitter number is 255!</translation>
    </message>
    <message>
        <source>Liczba kodów w telegramie:</source>
        <translation>Codes in a telegram:</translation>
    </message>
    <message>
        <source>Maksymalna ilość paczek - 30!</source>
        <translation>At most 30 packets!</translation>
    </message>
    <message>
        <source>Liczba powtórzeń testu:</source>
        <translation>Test repeats:</translation>
    </message>
    <message>
        <source>Liczba powtórzeń alarmu:</source>
        <translation>Alarm repeats:</translation>
    </message>
    <message>
        <source>Wartość maksymalna - 15 !</source>
        <translation>The highest value is 15 !</translation>
    </message>
    <message>
        <source>Czas powtarzania testów:</source>
        <translation>Test interval:</translation>
    </message>
    <message>
        <source>[min.]</source>
        <translation>[min.]</translation>
    </message>
    <message>
        <source>Wartość maksymalna - 255!</source>
        <translation>The highest value is 255!</translation>
    </message>
    <message>
        <source>Czas powtarzania alarmów:</source>
        <translation>Alarm interval:</translation>
    </message>
    <message>
        <source>[s]</source>
        <translation>[s]</translation>
    </message>
    <message>
        <source>Opóźnienie zaniku zasilania:</source>
        <translation>Mains failure delay:</translation>
    </message>
    <message>
        <source>[h]</source>
        <translation>[h]</translation>
    </message>
    <message>
        <source>[kwd]</source>
        <translation>[qtr]</translation>
    </message>
    <message>
        <source>Wpisz wartość z zakresu 0-3</source>
        <translation>Enter a value from 0 to 3</translation>
    </message>
    <message>
        <source>Alarm zaniku zasilania aktywny:</source>
        <translation>Mains failure alarm active:</translation>
    </message>
    <message>
        <source>Włączona praca przez retransmitery:</source>
        <translation>Working through repeaters:</translation>
    </message>
    <message>
        <source>KN330 - LARS1 Dziesiętny</source>
        <translation>KN330 - LARS1 Decimal</translation>
    </message>
    <message>
        <source>LARS1 Dziesiętny</source>
        <translation>LARS1 Decimal</translation>
    </message>
    <message>
        <source>decymalny</source>
        <translation>decimal</translation>
    </message>
    <message>
        <source>Numer systemu (1-7)</source>
        <translation>System number (1-7)</translation>
    </message>
    <message>
        <source>Numer systemu:</source>
        <translation>System number:</translation>
    </message>
    <message>
        <source>Wpisz wartość z zakresu 1-7</source>
        <translation>Enter a value from 1 to 7</translation>
    </message>
    <message>
        <source>Numer nadajnika (0000-8191):</source>
        <translation>Transmitter number (0000-8191):</translation>
    </message>
    <message>
        <source>Wpisz wartość z zakresu od 0 do 8191 !</source>
        <translation>Enter a value from 0 to 8191 !</translation>
    </message>
    <message>
        <source>Liczba paczek w telegramie (1-9)</source>
        <translation>Packets in a telegram (1-9)</translation>
    </message>
    <message>
        <source>Dopuszczalne wartości z zakresu 1-9</source>
        <translation>Allowed values are 1 to 9</translation>
    </message>
    <message>
        <source>Liczba powtórzeń alarmów (1-9)</source>
        <translation>Alarm repeats (1-9)</translation>
    </message>
    <message>
        <source>Czas testu nadajnika</source>
        <translation>Transmitter test interval</translation>
    </message>
    <message>
        <source>Wartość maksymalna - 63!</source>
        <translation>The highest value is 63!</translation>
    </message>
    <message>
        <source>Opóźnienie sygnalizacji awarii zasilania sieciowego</source>
        <translation>Delay of the mains failure report</translation>
    </message>
    <message>
        <source>Włączenie sygnalizacji awarii zasilania sieciowego</source>
        <translation>Turns the mains failure report on</translation>
    </message>
    <message>
        <source>Alarm zaniku zasilania aktywny:     </source>
        <translation>Mains failure alarm active:     </translation>
    </message>
    <message>
        <source>Włączenie funkcji kasowania czasu testów przez alarmy</source>
        <translation>Alarms reset the test timer</translation>
    </message>
    <message>
        <source>Zerowanie czasu testu przez alarm:  </source>
        <translation>Alarm resets the test time:  </translation>
    </message>
    <message>
        <source>KN330 - LARS Oktalny</source>
        <translation>KN330 - LARS Octal</translation>
    </message>
    <message>
        <source>LARS Oktalny</source>
        <translation>LARS Octal</translation>
    </message>
    <message>
        <source>oktalny</source>
        <translation>octal</translation>
    </message>
    <message>
        <source>Numer systemu - wartość 0-3</source>
        <translation>System number - value 0-3</translation>
    </message>
    <message>
        <source>Numer grupy - wartość A-P</source>
        <translation>Group number - value A-P</translation>
    </message>
    <message>
        <source>Grupa:</source>
        <translation>Group:</translation>
    </message>
    <message>
        <source>Wartość od A do P</source>
        <translation>A value from A to P</translation>
    </message>
    <message>
        <source>Wartość oktalna od 000 do 777</source>
        <translation>An octal value from 000 to 777</translation>
    </message>
    <message>
        <source>Numer nadajnika (000-777):</source>
        <translation>Transmitter number (000-777):</translation>
    </message>
    <message>
        <source>Wartość oktalna 000-777</source>
        <translation>Octal value 000-777</translation>
    </message>
    <message>
        <source>Liczba powtórzeń telegramów alarmowych (1-9)</source>
        <translation>Repeats of alarm telegrams (1-9)</translation>
    </message>
    <message>
        <source>Czas testów nadajnika</source>
        <translation>Transmitter test interval</translation>
    </message>
    <message>
        <source>Czas pomiędzy kolejnymi telegramami</source>
        <translation>Time between telegrams</translation>
    </message>
    <message>
        <source>Czas opóźnienia sygnalizacji awarii zasilania</source>
        <translation>Delay of the mains failure report</translation>
    </message>
    <message>
        <source>Włączenie kasowania licznika czasu testu przez alarmy</source>
        <translation>Alarms reset the test timer</translation>
    </message>
    <message>
        <source>Zerowanie czasu testu przez alarm:</source>
        <translation>Alarm resets the test time:</translation>
    </message>
    <message>
        <source>Kod zdarzenia (0-9 oraz A-F)</source>
        <translation>Event code (0-9 and A-F)</translation>
    </message>
    <message>
        <source>Wartość 0-9 lub od A do F</source>
        <translation>A value 0-9 or A to F</translation>
    </message>
    <message>
        <source>KN330 - MILCOL D</source>
        <translation>KN330 - MILCOL D</translation>
    </message>
    <message>
        <source>MILCOL D</source>
        <translation>MILCOL D</translation>
    </message>
    <message>
        <source>Numer systemu (000-255)</source>
        <translation>System number (000-255)</translation>
    </message>
    <message>
        <source>Numer systemu (000-255):</source>
        <translation>System number (000-255):</translation>
    </message>
    <message>
        <source>Wartość maksymalna numeru systemu - 255!</source>
        <translation>The highest system number is 255!</translation>
    </message>
    <message>
        <source>Numer nadajnika (wartość oktalna 000 do 777)</source>
        <translation>Transmitter number (octal, 000 to 777)</translation>
    </message>
    <message>
        <source>Liczba paczek w telegramie (1-15)</source>
        <translation>Packets in a telegram (1-15)</translation>
    </message>
    <message>
        <source>Liczba powtórzeń telegramów testowych</source>
        <translation>Repeats of test telegrams</translation>
    </message>
    <message>
        <source>Liczba powtórzeń telegramów alarmowych</source>
        <translation>Repeats of alarm telegrams</translation>
    </message>
    <message>
        <source>Czas powtarzania telegramów testowych</source>
        <translation>Test telegram interval</translation>
    </message>
    <message>
        <source>Czas powtarzania telegramów alrmowych</source>
        <translation>Alarm telegram interval</translation>
    </message>
    <message>
        <source>Opóźnienie sygnalizacji awarii zailania</source>
        <translation>Delay of the mains failure report</translation>
    </message>
    <message>
        <source>Włączenie funkcji zerowania licznika czasu testów przez alarmy</source>
        <translation>Alarms reset the test timer</translation>
    </message>
    <message>
        <source>Kod testu okresowego:</source>
        <translation>Periodic test code:</translation>
    </message>
    <message>
        <source>Kod zaniku zasilania sieciowego:</source>
        <translation>Mains failure code:</translation>
    </message>
    <message>
        <source>Kod niskiego napięcia akumulatora:</source>
        <translation>Low battery code:</translation>
    </message>
    <message>
        <source>Włączenie sygnalizacji niskiego napięcia akumulatora</source>
        <translation>Turns the low battery report on</translation>
    </message>
    <message>
        <source>Programowanie parametrów......</source>
        <translation>Programming the parameters......</translation>
    </message>
    <message>
        <source>Programowanie parametrów.........</source>
        <translation>Programming the parameters.........</translation>
    </message>
    <message>
        <source>Wejście 1:</source>
        <translation>Input 1:</translation>
    </message>
    <message>
        <source>Wejście 2:</source>
        <translation>Input 2:</translation>
    </message>
    <message>
        <source>Wejście 3:</source>
        <translation>Input 3:</translation>
    </message>
    <message>
        <source>Wejście 4:</source>
        <translation>Input 4:</translation>
    </message>
    <message>
        <source>Wejście 5:</source>
        <translation>Input 5:</translation>
    </message>
    <message>
        <source>Wejście 6:</source>
        <translation>Input 6:</translation>
    </message>
    <message>
        <source>Wejście 7:</source>
        <translation>Input 7:</translation>
    </message>
    <message>
        <source>Wejście 8:</source>
        <translation>Input 8:</translation>
    </message>
    <message>
        <source>Ładowanie ustawień zapisanych w pliku</source>
        <translation>Loading settings saved in a file</translation>
    </message>
    <message>
        <source>Zapis ustawień do pliku</source>
        <translation>Saving the settings to a file</translation>
    </message>
    <message>
        <source>Programowanie nadajnika</source>
        <translation>Programming the transmitter</translation>
    </message>
    <message>
        <source>Załaduj</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Programuj</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Programowanie parametrów...</source>
        <translation>Programming the parameters...</translation>
    </message>
    <message>
        <source>&amp;Tak</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nie</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Anuluj</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Zapisać zmiany w panelu %1?</source>
        <translation>Save the changes in the panel %1?</translation>
    </message>
    <message>
        <source>&amp;Wybór systemu</source>
        <translation>S&amp;ystem</translation>
    </message>
    <message>
        <source>&amp;Częstotliwość</source>
        <translation>&amp;Frequency</translation>
    </message>
    <message>
        <source>&amp;Opcje</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>&amp;Informacje</source>
        <translation>&amp;Information</translation>
    </message>
    <message>
        <source>&amp;Dodatki</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Załaduj</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>Zapi&amp;sz</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Programuj</source>
        <translation>&amp;Program</translation>
    </message>
    <message>
        <source>&amp;Ustaw</source>
        <translation>Se&amp;t</translation>
    </message>
    <message>
        <source>W&amp;ybierz</source>
        <translation>C&amp;hoose</translation>
    </message>
    <message>
        <source>KN330 - &amp;LARS Oktalny</source>
        <translation>KN330 - &amp;LARS Octal</translation>
    </message>
    <message>
        <source>KN330 - LARS1 &amp;Dziesiętny</source>
        <translation>KN330 - LARS1 &amp;Decimal</translation>
    </message>
    <message>
        <source>KN330 - &amp;MILCOL D</source>
        <translation>KN330 - &amp;MILCOL D</translation>
    </message>
    <message>
        <source>KN330 - Centurion &amp;NR4-K3</source>
        <translation>KN330 - Centurion &amp;NR4-K3</translation>
    </message>
    <message>
        <source>KN330 - Centurion M&amp;ULTI</source>
        <translation>KN330 - Centurion M&amp;ULTI</translation>
    </message>
    <message>
        <source>&amp;O programie…</source>
        <translation>&amp;About…</translation>
    </message>
    <message>
        <source>&amp;Dziennik programowania…</source>
        <translation>Programming &amp;journal…</translation>
    </message>
    <message>
        <source>&amp;Uruchom wersję DOS-ową</source>
        <translation>&amp;Run the DOS version</translation>
    </message>
    <message>
        <source>&amp;Szukaj:</source>
        <translation>&amp;Search:</translation>
    </message>
    <message>
        <source>&amp;Eksportuj CSV…</source>
        <translation>&amp;Export CSV…</translation>
    </message>
    <message>
        <source>&amp;Załaduj do panelu</source>
        <translation>&amp;Load into the panel</translation>
    </message>
    <message>
        <source>Za&amp;mknij</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Kończy każde oczekiwanie na nadajnik, gdy tylko jego odpowiedź nadeszła, zamiast czekać pełny czas: programowanie trwa krócej. Działa po „Wybierz”.</source>
        <translation>Ends each wait for the transmitter as soon as its answer has come, instead of waiting the full time: programming takes less time. Takes effect on “Choose”.</translation>
    </message>
    <message>
        <source>Ostatnio używane pliki ustawień</source>
        <translation>Recently used settings files</translation>
    </message>
    <message>
        <source>Ostatnie pliki</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>Dodaj użytkownika do grupy %1:
    sudo usermod -aG %1 $USER
a potem wyloguj się i zaloguj ponownie.</source>
        <translation>Add the user to the group %1:
    sudo usermod -aG %1 $USER
then log out and in again.</translation>
    </message>
    <message>
        <source>Urządzenie może otworzyć tylko jego właściciel;
uprawnienia zmienia administrator systemu.</source>
        <translation>Only the device&apos;s owner may open it;
the system&apos;s administrator changes the permissions.</translation>
    </message>
    <message>
        <source>Brak uprawnień do urządzenia %1.
</source>
        <translation>No permission for the device %1.
</translation>
    </message>
    <message>
        <source>

Konwerter USB wskaż jako COM1 zmienną KN330_COM1, np.:
    KN330_COM1=/dev/ttyUSB0 kn330
albo nazwą z /dev/serial/by-id/.</source>
        <translation>

Name a USB adapter as COM1 with the variable KN330_COM1, e.g.:
    KN330_COM1=/dev/ttyUSB0 kn330
or by its name in /dev/serial/by-id/.</translation>
    </message>
    <message>
        <source>Nie można otworzyć portu &apos;%1&apos;</source>
        <translation>Cannot open port &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Brak ostatnio używanych plików</source>
        <translation>No recently used files</translation>
    </message>
    <message>
        <source>Programowanie zostało przerwane !!!<byte value="xd"/>
Nadajnik potwierdził %1 z %2 bloków. Zaprogramuj nadajnik ponownie.</source>
        <translation>Programming was stopped !!!<byte value="xd"/>
The transmitter confirmed %1 of %2 blocks. Program the transmitter again.</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Po&amp;wtórz</source>
        <translation>&amp;Repeat</translation>
    </message>
    <message>
        <source>Po&amp;miń</source>
        <translation>&amp;Skip</translation>
    </message>
    <message>
        <source>&amp;Zakończ</source>
        <translation>&amp;Finish</translation>
    </message>
    <message>
        <source>&amp;Urządzenie:</source>
        <translation>&amp;Device:</translation>
    </message>
    <message>
        <source>&amp;Szybkie programowanie</source>
        <translation>&amp;Quick programming</translation>
    </message>
    <message>
        <source>zwykły plik</source>
        <translation>a regular file</translation>
    </message>
    <message>
        <source>folder</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>terminal</source>
        <translation>a terminal</translation>
    </message>
    <message>
        <source>urządzenie znakowe</source>
        <translation>a character device</translation>
    </message>
    <message>
        <source>urządzenie blokowe</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>potok</source>
        <translation>a pipe</translation>
    </message>
    <message>
        <source>gniazdo</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>to nie jest zwykły plik</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>nie można zachować wierszy zestawienia w %1: %2</source>
        <translation>cannot keep the listing&apos;s lines in %1: %2</translation>
    </message>
    <message>
        <source>nie można odczytać wierszy zestawienia z %1: %2</source>
        <translation>cannot read the listing&apos;s lines in %1: %2</translation>
    </message>
    <message>
        <source>Brak sterownika SQLite dla Qt (Debian: libqt6sql6-sqlite)</source>
        <translation>Qt&apos;s SQLite driver is not installed (Debian: libqt6sql6-sqlite)</translation>
    </message>
    <message>
        <source>%1: to nie zwykły plik, lecz %2</source>
        <translation>%1: not a regular file but %2</translation>
    </message>
    <message>
        <source>%1: zapisany przez nowszy kn330 (schemat dziennika %2, ten program zna do %3)</source>
        <translation>%1: written by a newer kn330 (journal schema %2, this program knows up to %3)</translation>
    </message>
</context>
</TS>
