<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>MessageBox</name>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>frmQuenlo</name>
    <message>
        <source>玉を打つ！</source>
        <translation>Launch!</translation>
    </message>
    <message>
        <source>スロットを止める！</source>
        <translation>Stop the slot!</translation>
    </message>
    <message>
        <source>打つ玉は0個以下にはできません！</source>
        <translation>You must stake at least one ball!</translation>
    </message>
    <message>
        <source>持っている玉以上を打つことはできません！</source>
        <translation>You cannot stake more balls than you have!</translation>
    </message>
    <message>
        <source>おめでとう！ 打ち止めです！</source>
        <translation>Congratulations! You have won!</translation>
    </message>
    <message>
        <source>残念でした。&#x3000;ゲームオーバーです</source>
        <translation>Too bad. Game over.</translation>
    </message>
    <message>
        <source>もう一度しますか？</source>
        <translation>Play again?</translation>
    </message>
    <message>
        <source>空き</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>玉</source>
        <translation>ball</translation>
    </message>
    <message>
        <source>当たり</source>
        <translation>win</translation>
    </message>
    <message>
        <source>ボーナス</source>
        <translation>bonus</translation>
    </message>
    <message>
        <source>クエンロゲーム</source>
        <translation>Quenlo</translation>
    </message>
    <message>
        <source>絵の見本 %1</source>
        <translation>Sample picture %1</translation>
    </message>
    <message>
        <source>玉の通り道 %1</source>
        <translation>Track %1</translation>
    </message>
    <message>
        <source>ポケット %1</source>
        <translation>Pocket %1</translation>
    </message>
    <message>
        <source>残り玉の数：</source>
        <translation>Balls left:</translation>
    </message>
    <message>
        <source>個打つ</source>
        <translatorcomment>Follows the stake box and its + and - buttons: [3] per shot.</translatorcomment>
        <translation>per shot</translation>
    </message>
    <message>
        <source>押している間に力がたまり、離すと玉が飛ぶ。キーボードでは↓キーを押している間に力をため、スペースで打つ</source>
        <translation>Hold it down to build up power and let go to launch the ball. On the keyboard, hold the Down arrow to build up power, then press Space to launch.</translation>
    </message>
    <message>
        <source>打つ玉の数</source>
        <translation>Balls to stake</translation>
    </message>
    <message>
        <source>打つ玉を増やす</source>
        <translation>Stake one ball more</translation>
    </message>
    <message>
        <source>打つ玉を減らす</source>
        <translation>Stake one ball fewer</translation>
    </message>
    <message>
        <source>残り玉の数／打ち止めの個数</source>
        <translation>Balls left / balls to win</translation>
    </message>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>スロット</source>
        <translation>Slot</translation>
    </message>
    <message>
        <source>%1&#x3000;残り玉の数：%2</source>
        <extracomment>Spoken after a ball comes to rest: %1 the result as shown (YOU WIN!…), %2 the stock as shown (12/100).</extracomment>
        <translation>%1 Balls left: %2</translation>
    </message>
    <message>
        <source>新しいゲーム&#x3000;残り玉の数：%1</source>
        <extracomment>Spoken when the player chose to play again: %1 the new stock as shown (10/100).</extracomment>
        <translation>New game. Balls left: %1</translation>
    </message>
    <message>
        <source>スロット %1&#x3000;%2&#x3000;残り玉の数：%3</source>
        <extracomment>Spoken when the slot stops: %1 the reels as shown (777), %2 the result (GREAT BONUS!!!), %3 the stock (20/100).</extracomment>
        <translation>Slot %1: %2 Balls left: %3</translation>
    </message>
</context>
<context>
    <name>frmTitle</name>
    <message>
        <source>%1個</source>
        <extracomment>A cap choice under 打ち止めの個数: %1 is the number of balls.</extracomment>
        <translatorcomment>No word after the number: &quot;1000 balls&quot; is wider than the 45 px beside the radio indicator, and the frame&apos;s title says what the number counts.</translatorcomment>
        <translation>%1</translation>
    </message>
    <message>
        <source>初期設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>クエンロゲーム</source>
        <translation>Quenlo</translation>
    </message>
    <message>
        <source>台の難易度</source>
        <translation>Difficulty</translation>
    </message>
    <message>
        <source>プレイ開始</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>プレイ終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>打ち止めの個数</source>
        <translation>Balls to win</translation>
    </message>
    <message>
        <source>やさしい（EASY）</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>ふつう（NORMAL）</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>むずかしい（HARD）</source>
        <translation>Hard</translation>
    </message>
</context>
</TS>
