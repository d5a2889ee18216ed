e = document.forms[0].elements; d = document; r = '';
for (i = 0; i < 4; i++) { b = e[i]; r = r + (b == e[2]) + (e[i] == e[2]) + e.length + ','; d.title = r; this.status = d.title }
f = d.order; g = f.size; r = r + (g[0] == e[i - 2]) + (f[i] == b) + g.length;
a = new Array(); for (i = 0; i < 3; i++) { a[i] = d.title.length + i; a['n'] = a[i]; a[i]++; this.k = a[i] }
for (i = 0; i < 3; i++) { n = document.forms[0].elements.length; v = d.forms[0].who.value; w = d.order.elements[i]; t = this.document.title.length; d.order.x = t; d.forms[0].elements[0].value = 'v' + i; d.order.who.value += t }
r + a.join('-') + k + d.title + n + v + (w == e[i - 1]) + t + f.x
