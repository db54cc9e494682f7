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
        <translation>%1, balls left: %2</translation>
    </message>
    <message>
        <source>新しいゲーム&#x3000;残り玉の数：%1</source>
        <extracomment>Spoken when the player chose to play again: %1 the new stock as shown (10/100).</extracomment>
        <translation>New game. Balls left: %1</translation>
    </message>
    <message>
        <source>スロット %1&#x3000;%2&#x3000;残り玉の数：%3</source>
        <extracomment>Spoken when the slot stops: %1 the reels as shown (777), %2 the result (GREAT BONUS!!!), %3 the stock (20/100).</extracomment>
        <translation>Slot %1: %2, balls left: %3</translation>
    </message>
    <message>
        <source>打つ玉の数：%1</source>
        <extracomment>Spoken when + or - changed the stake: %1 the stake as shown (4).</extracomment>
        <translation>Balls to stake: %1</translation>
    </message>
    <message>
        <source>新しいゲーム&#x3000;残り玉の数：%1&#x3000;打つ玉の数：%2</source>
        <extracomment>Spoken when the player chose to play again and the new stock refuses the stake kept from the last game: %1 the new stock as shown (10/100), %2 the stake as shown (19).</extracomment>
        <translation>New game. Balls left: %1. Balls to stake: %2</translation>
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
<context>
    <name>help::HelpWindow</name>
    <message>
        <source>遊び方</source>
        <translation>How to play</translation>
    </message>
    <message>
        <source>&lt;h1&gt;クエンロゲームの遊び方&lt;/h1&gt;&lt;p&gt;持ち玉を賭けて玉を打ち、止まったマスの下のポケットで玉を増やす、腕と運のちいさなゲームです。ボタンを押している長さで玉の力が決まり、玉は十のマスを一つずつ進みます。&lt;/p&gt;&lt;h2&gt;初期設定&lt;/h2&gt;&lt;p&gt;「台の難易度」で当たりのポケットの数を選びます。EASY は五つ、NORMAL は三つ、HARD は一つで、ボーナスのポケットはどの台にも一つあります。「打ち止めの個数」では、そこまで増やせば勝ちになる玉の数（100個、500個、1000個）を選びます。「プレイ開始」で台が開き、「プレイ終了」でゲームを終わります。台を閉じると初期設定に戻ります。&lt;/p&gt;&lt;h2&gt;玉を賭ける&lt;/h2&gt;&lt;p&gt;持ち玉10個で始まります。「残り玉の数：」には持ち玉と打ち止めの個数が 10/100 のように出ます。「個打つ」の左の欄に打つ玉の数を入れるか、「+」と「-」で一つずつ変えます。「+」は持ち玉より多くならず、「-」は1より少なくなりません。0個以下や持ち玉より多くは打てず、打とうとするとそう知らせます。&lt;/p&gt;&lt;h2&gt;押して、離す&lt;/h2&gt;&lt;p&gt;「玉を打つ！」をマウスのボタンか指で押している間、0.1秒ごとに力が1たまります（300まで）。離すと力がさらに10加わり、玉が飛びます。玉は0.07秒ごとに一マス進み、力を使い切ったマスで止まります。上の段を左から右へ、続いて下の段を左から右へ進み、最後のマスから最初のマスに戻ります。&lt;/p&gt;&lt;p&gt;十マスで一周なので、すぐに離すと一周して同じマスに止まり、0.1秒長く押すごとに一マス先に止まります。押したままボタンの外へずらして離すと玉は飛ばず、たまった力は次に打つ玉に加わります。打つ玉の数が0個以下か持ち玉より多くて打てなかったときも、たまった力は次に打つ玉に加わります。玉が飛んでいる間は、ボタンも欄も使えません。&lt;/p&gt;&lt;h2&gt;ポケット&lt;/h2&gt;&lt;p&gt;玉が止まったマスの下のポケットで決まります。&lt;/p&gt;&lt;ul&gt;&lt;li&gt;何もないポケット：賭けた玉を失います（YOU LOSE）。&lt;/li&gt;&lt;li&gt;赤い王冠：賭けた玉の2倍が増えます（YOU WIN!）。&lt;/li&gt;&lt;li&gt;黄色い王冠：スロットが始まります（BONUS CHANCE!）。&lt;/li&gt;&lt;/ul&gt;&lt;h2&gt;スロット&lt;/h2&gt;&lt;p&gt;三つのリールが回り、「玉を打つ！」のボタンが「スロットを止める！」に変わります。押すとリールが止まり、出た数字で賭けた玉が決まります。&lt;/p&gt;&lt;ul&gt;&lt;li&gt;三つともちがう：賭けた玉を失います（NO BONUS）。&lt;/li&gt;&lt;li&gt;二つが同じ：賭けた玉の3倍が増えます（NORM BONUS!）。&lt;/li&gt;&lt;li&gt;三つが同じ：賭けた玉の5倍が増えます（BIG BONUS!!）。&lt;/li&gt;&lt;li&gt;777：賭けた玉の10倍が増えます（GREAT BONUS!!!）。&lt;/li&gt;&lt;/ul&gt;&lt;h2&gt;ゲームの終わり&lt;/h2&gt;&lt;p&gt;玉が止まるたび、スロットを止めるたびに、持ち玉が打ち止めの個数に届けば勝ち（「おめでとう！ 打ち止めです！」）、0個になればゲームオーバー（「残念でした。&#x3000;ゲームオーバーです」）です。どちらでも「もう一度しますか？」と聞かれ、「はい」で同じ難易度の台を新しく並べ直して新しいゲームが始まり、「いいえ」で初期設定に戻ります。&lt;/p&gt;&lt;h2&gt;キー操作&lt;/h2&gt;&lt;p&gt;マウスを使わず、キーボードだけで遊べます。&lt;/p&gt;&lt;h3&gt;初期設定&lt;/h3&gt;&lt;ul id=&quot;keys-settings&quot;&gt;&lt;li&gt;&lt;kbd&gt;Tab&lt;/kbd&gt;、&lt;kbd&gt;Shift+Tab&lt;/kbd&gt;：難易度、「プレイ開始」、「プレイ終了」、打ち止めの個数の順に移ります。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;←&lt;/kbd&gt; &lt;kbd&gt;→&lt;/kbd&gt; &lt;kbd&gt;↑&lt;/kbd&gt; &lt;kbd&gt;↓&lt;/kbd&gt;：「台の難易度」と「打ち止めの個数」の中で選びます。→と↓で次、←と↑で前、端からは反対の端へ回ります。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Space&lt;/kbd&gt;、&lt;kbd&gt;Enter&lt;/kbd&gt;：選んでいる「プレイ開始」か「プレイ終了」を押します。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;F1&lt;/kbd&gt;：この遊び方を開きます。&lt;/li&gt;&lt;/ul&gt;&lt;h3&gt;台&lt;/h3&gt;&lt;ul id=&quot;keys-board&quot;&gt;&lt;li&gt;&lt;kbd&gt;Tab&lt;/kbd&gt;、&lt;kbd&gt;Shift+Tab&lt;/kbd&gt;：「玉を打つ！」、打つ玉の欄、「+」、「-」の順に移ります。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Space&lt;/kbd&gt;、&lt;kbd&gt;Enter&lt;/kbd&gt;：選んでいるボタンを押します。玉を打ち、スロットを止め、打つ玉の数を変えます。「玉を打つ！」ではすぐに打つので、一周して同じマスに止まります。ただし、打てなかったときやボタンの外で離したときの力が残っていれば、その力で打ちます。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;↓&lt;/kbd&gt;：「玉を打つ！」の上で押している間、マウスのボタンを押しているのと同じく力がたまります。離してから Space で打ちます。「+」と「-」の上では次に移り、打つ玉の欄では何もしません。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;↑&lt;/kbd&gt;：「玉を打つ！」、「+」、「-」の上では前に移り、打つ玉の欄では何もしません。「玉を打つ！」からは「-」に移るので、続けて Space を押すと打つ玉が一つ減ります。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;←&lt;/kbd&gt; &lt;kbd&gt;→&lt;/kbd&gt;：打つ玉の欄の中で動きます。「玉を打つ！」、「+」、「-」の上では Shift+Tab、Tab と同じく前と次に移ります。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;0&lt;/kbd&gt;～&lt;kbd&gt;9&lt;/kbd&gt;：打つ玉の数を欄に入れます。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;F1&lt;/kbd&gt;：この遊び方を開きます。&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;一打ごと、スロットごとに、キーの行き先は「玉を打つ！」か「スロットを止める！」に戻ります。&lt;/p&gt;&lt;h3&gt;メッセージ&lt;/h3&gt;&lt;ul id=&quot;keys-box&quot;&gt;&lt;li&gt;&lt;kbd&gt;Enter&lt;/kbd&gt;、&lt;kbd&gt;Space&lt;/kbd&gt;：選んでいるボタンで答えます。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Esc&lt;/kbd&gt;：「いいえ」と答えます。「OK」だけのメッセージは閉じます。&lt;/li&gt;&lt;/ul&gt;&lt;h3&gt;この遊び方&lt;/h3&gt;&lt;ul id=&quot;keys-help&quot;&gt;&lt;li&gt;&lt;kbd&gt;↑&lt;/kbd&gt; &lt;kbd&gt;↓&lt;/kbd&gt; &lt;kbd&gt;Page Up&lt;/kbd&gt; &lt;kbd&gt;Page Down&lt;/kbd&gt;：読み進めます。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Ctrl+Home&lt;/kbd&gt;、&lt;kbd&gt;Ctrl+End&lt;/kbd&gt;：最初、最後へ移ります。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;H&lt;/kbd&gt;、&lt;kbd&gt;Shift+H&lt;/kbd&gt;：次の見出し、前の見出しへ移ります。&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Esc&lt;/kbd&gt;：閉じます。&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;この遊び方を開いていても、ゲームはそのまま続きます。「プレイ終了」を押すか初期設定を閉じてゲームを終えると、この遊び方も閉じます。&lt;/p&gt;</source>
        <extracomment>The whole help as one HTML document. Keep every tag and every id as they are; quote the windows&apos; captions as the translation gives them, and leave the key names in &lt;kbd&gt; as they are printed on the keys.</extracomment>
        <translation>&lt;h1&gt;How to play Quenlo&lt;/h1&gt;&lt;p&gt;Quenlo is a small game of skill and chance: stake balls from your stock, launch a ball, and the pocket under the cell where it stops decides what becomes of the stake. How long you hold the button decides the ball&apos;s power, and the ball runs the ten cells one at a time.&lt;/p&gt;&lt;h2&gt;Settings&lt;/h2&gt;&lt;p&gt;Under “Difficulty” choose how many win pockets the board has: five on EASY, three on NORMAL, one on HARD; every board has one bonus pocket. Under “Balls to win” choose the stock that wins the game: 100, 500 or 1000 balls. “Play” opens the board, “Quit” ends the game. Closing the board brings the settings back.&lt;/p&gt;&lt;h2&gt;Staking&lt;/h2&gt;&lt;p&gt;You start with 10 balls. “Balls left:” shows your stock and the balls to win, such as 10/100. Type how many balls to stake in the box before “per shot”, or change it one at a time with “+” and “-”: “+” never goes above your stock and “-” never below 1. You cannot stake less than one ball or more than you have; the game says so when you try.&lt;/p&gt;&lt;h2&gt;Hold and let go&lt;/h2&gt;&lt;p&gt;While you hold “Launch!” down, with the mouse button or a finger, the power grows by 1 every tenth of a second, up to 300. Letting go adds 10 more and launches the ball. The ball moves one cell every 0.07 seconds and stops where its power runs out. It runs the upper row from left to right, then the lower row from left to right, and from the last cell back to the first.&lt;/p&gt;&lt;p&gt;Ten cells make one lap, so a quick click laps once and stops on the cell it started from, and every tenth of a second held longer stops it one cell further on. Slide off the button before you let go and no ball flies; the power you charged goes to your next shot. So does the power of a launch refused because the stake is below one ball or above your stock. While the ball runs, no button or box takes input.&lt;/p&gt;&lt;h2&gt;Pockets&lt;/h2&gt;&lt;p&gt;The pocket under the cell where the ball stops decides:&lt;/p&gt;&lt;ul&gt;&lt;li&gt;An empty pocket: you lose the stake (YOU LOSE).&lt;/li&gt;&lt;li&gt;A red crown: you win twice the stake (YOU WIN!).&lt;/li&gt;&lt;li&gt;The yellow crown: the slot starts (BONUS CHANCE!).&lt;/li&gt;&lt;/ul&gt;&lt;h2&gt;The slot&lt;/h2&gt;&lt;p&gt;Three reels spin and “Launch!” turns into “Stop the slot!”. Press it to stop the reels; their digits settle the stake.&lt;/p&gt;&lt;ul&gt;&lt;li&gt;All three differ: you lose the stake (NO BONUS).&lt;/li&gt;&lt;li&gt;Two alike: you win three times the stake (NORM BONUS!).&lt;/li&gt;&lt;li&gt;Three alike: you win five times the stake (BIG BONUS!!).&lt;/li&gt;&lt;li&gt;777: you win ten times the stake (GREAT BONUS!!!).&lt;/li&gt;&lt;/ul&gt;&lt;h2&gt;The end of a game&lt;/h2&gt;&lt;p&gt;Each time a ball stops and each time the slot stops, reaching the balls to win wins the game (“Congratulations! You have won!”), and running out of balls ends it (“Too bad. Game over.”). Either way the game asks “Play again?”: “Yes” starts a new game on a freshly shuffled board of the same difficulty, “No” brings the settings back.&lt;/p&gt;&lt;h2&gt;Keys&lt;/h2&gt;&lt;p&gt;The whole game can be played without a mouse.&lt;/p&gt;&lt;h3&gt;Settings&lt;/h3&gt;&lt;ul id=&quot;keys-settings&quot;&gt;&lt;li&gt;&lt;kbd&gt;Tab&lt;/kbd&gt;, &lt;kbd&gt;Shift+Tab&lt;/kbd&gt;: move from the difficulty to “Play”, “Quit” and the balls to win.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;←&lt;/kbd&gt; &lt;kbd&gt;→&lt;/kbd&gt; &lt;kbd&gt;↑&lt;/kbd&gt; &lt;kbd&gt;↓&lt;/kbd&gt;: choose within “Difficulty” or “Balls to win”: → and ↓ the next, ← and ↑ the previous, round from one end to the other.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Space&lt;/kbd&gt;, &lt;kbd&gt;Enter&lt;/kbd&gt;: press “Play” or “Quit”, whichever has the focus.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;F1&lt;/kbd&gt;: open this help.&lt;/li&gt;&lt;/ul&gt;&lt;h3&gt;The board&lt;/h3&gt;&lt;ul id=&quot;keys-board&quot;&gt;&lt;li&gt;&lt;kbd&gt;Tab&lt;/kbd&gt;, &lt;kbd&gt;Shift+Tab&lt;/kbd&gt;: move from “Launch!” to the stake box, “+” and “-”.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Space&lt;/kbd&gt;, &lt;kbd&gt;Enter&lt;/kbd&gt;: press the button that has the focus: launch, stop the slot, change the stake. “Launch!” launches at once, so the ball laps once and stops on the same cell, unless power is left over from a refused launch or from sliding off the button: the ball then flies with that power.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;↓&lt;/kbd&gt;: held on “Launch!”, charges the power as holding the mouse button does; let go, then press Space to launch. On “+” and “-” it moves to the next one; in the stake box it does nothing.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;↑&lt;/kbd&gt;: on “Launch!”, “+” and “-”, move to the one before; in the stake box it does nothing. From “Launch!” it moves to “-”, so a Space after it lowers the stake by one.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;←&lt;/kbd&gt; &lt;kbd&gt;→&lt;/kbd&gt;: move within the stake box; on “Launch!”, “+” and “-”, move to the one before and the next, as Shift+Tab and Tab do.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;0&lt;/kbd&gt;–&lt;kbd&gt;9&lt;/kbd&gt;: type the stake into the box.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;F1&lt;/kbd&gt;: open this help.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;After each shot and each slot the focus goes back to “Launch!” or “Stop the slot!”.&lt;/p&gt;&lt;h3&gt;Messages&lt;/h3&gt;&lt;ul id=&quot;keys-box&quot;&gt;&lt;li&gt;&lt;kbd&gt;Enter&lt;/kbd&gt;, &lt;kbd&gt;Space&lt;/kbd&gt;: answer with the button that has the focus.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Esc&lt;/kbd&gt;: answer “No”, or close a message that has only “OK”.&lt;/li&gt;&lt;/ul&gt;&lt;h3&gt;This help&lt;/h3&gt;&lt;ul id=&quot;keys-help&quot;&gt;&lt;li&gt;&lt;kbd&gt;↑&lt;/kbd&gt; &lt;kbd&gt;↓&lt;/kbd&gt; &lt;kbd&gt;Page Up&lt;/kbd&gt; &lt;kbd&gt;Page Down&lt;/kbd&gt;: read on.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Ctrl+Home&lt;/kbd&gt;, &lt;kbd&gt;Ctrl+End&lt;/kbd&gt;: go to the beginning or the end.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;H&lt;/kbd&gt;, &lt;kbd&gt;Shift+H&lt;/kbd&gt;: go to the next or the previous heading.&lt;/li&gt;&lt;li&gt;&lt;kbd&gt;Esc&lt;/kbd&gt;: close it.&lt;/li&gt;&lt;/ul&gt;&lt;p&gt;The game goes on while this help is open. Pressing “Quit” or closing the settings window ends the game and closes this help too.&lt;/p&gt;</translation>
    </message>
</context>
</TS>
