<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
<context>
    <name>kn330ctl</name>
    <message>
        <source>the programming journal was not written: %1</source>
        <translation>dziennik programowania nie został zapisany: %1</translation>
    </message>
    <message>
        <source>warning: %1: DTR reads off after the open; a cable powered from DTR will not work</source>
        <translation>uwaga: %1: linia DTR jest wyłączona po otwarciu; kabel zasilany z DTR nie zadziała</translation>
    </message>
    <message>
        <source>warning: %1: RTS reads on after the open, asked off</source>
        <translation>uwaga: %1: linia RTS jest włączona po otwarciu, choć powinna być wyłączona</translation>
    </message>
    <message>
        <source>stopped by %1 before any block was sent</source>
        <translation>przerwane sygnałem %1, zanim wysłano jakikolwiek blok</translation>
    </message>
    <message>
        <source>stopped by %1; %2 of %3 block confirmed</source>
        <translation>przerwane sygnałem %1; potwierdzono %2 z %3 bloku</translation>
    </message>
    <message>
        <source>stopped by %1; %2 of %3 blocks confirmed</source>
        <translation>przerwane sygnałem %1; potwierdzono %2 z %3 bloków</translation>
    </message>
</context>
</TS>
